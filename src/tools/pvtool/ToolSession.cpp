#include "tools/pvtool/ToolSession.h"

#include "model/VirtualTree.h"
#include "store/CategoryStore.h"
#include "store/crypto/PasswordVerifier.h"
#include "tools/pvtool/ToolCommand.h"

bool openTarget(TPinvault& collection, TVirtualTree& tree, const QString& fileName, bool create,
                const QString& passwordFile, bool& protectedFile)
{
    if (create)
        return collection.Store()->SaveCollectionAs(&tree, fileName);
    collection.Store()->OnPasswordQuestion = [&](const QString&, const QString&) -> std::optional<QString> {
        protectedFile = true;
        const std::optional<QString> password =
            passwordFile.isEmpty() ? std::nullopt : ReadPasswordFile(passwordFile);
        return password ? std::optional<QString>(PasswordKeyMaterial(*password)) : std::nullopt;
    };
    collection.OpenPVBookmarks(&tree, fileName);
    return collection.Base() != nullptr;
}
