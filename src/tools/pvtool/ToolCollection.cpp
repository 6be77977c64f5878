/*
 * Opens or makes a collection file through the store of the collection object, answering its
 * password question from the password file.
 */
#include "tools/pvtool/ToolCollection.h"

#include "store/CategoryStore.h"
#include "store/crypto/PasswordVerifier.h"
#include "tools/pvtool/ToolCommand.h"

#include <optional>

bool ToolCollection::Open(const QString& fileName, bool create, const QString& passwordFile,
                           bool& protectedFile)
{
    CategoryTree& tree = *Collection.Tree();
    if (create)
        return Collection.Store()->SaveCollectionAs(&tree, fileName);
    Collection.Store()->OnPasswordQuestion = [&](const QString&, const QString&) -> std::optional<QString> {
        // Set before the password file is read, so the caller learns of the protection even when
        // no password can be given.
        protectedFile = true;
        const std::optional<QString> password =
            passwordFile.isEmpty() ? std::nullopt : ReadPasswordFile(passwordFile);
        return password ? std::optional<QString>(PasswordKeyMaterial(*password)) : std::nullopt;
    };
    Collection.OpenPVBookmarks(&tree, fileName);
    return Collection.Base() != nullptr;
}
