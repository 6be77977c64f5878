#pragma once

// A window over a fresh collection with a folder "Sites" of bookmarks on a local server, every
// web-info switch off and no report window opening unless a test asks for it.
#include "CategoryTreeFixture.h"
#include "LocalHttpServer.h"
#include "ScriptedDialogs.h"

#include "settings/WebPageInfo.h"
#include "webinfo/WebInfoKind.h"
#include "webinfo/WebInfoRunner.h"
#include "ui/Main/MainMenus.h"
#include "ui/Main/WebInfoCommands.h"

#include <QAction>
#include <QMenu>

#include <memory>

class WebInfoWindowFixture : public CategoryTreeFixture
{
protected:
    void SetUp() override
    {
        CategoryTreeFixture::SetUp();
        CreateCollection();
        window = std::make_unique<MainWindow>();
        dialogs.pickFile(fileName);
        w().action(Command::OpenCollection)->trigger();
        // Nothing runs nor opens unless a test asks for it.
        for (WebInfoKind kind : kWebInfoKinds)
            setSwitch(kind, false);
        w().WebPageSettings().SetShowReportStart(false);
        w().WebPageSettings().SetShowReportEnd(false);
        sites = folder(w(), w().Collection().RootNode(), "Sites");
    }

    void TearDown() override
    {
        window.reset();
        CategoryTreeFixture::TearDown();
    }

    MainWindow& w() const { return *window; }
    WebInfoRunner& runner() { return *w().WebInfo().Runner(); }
    const WebInfoStatistics& stats() { return runner().Statistics(); }

    void setSwitch(WebInfoKind kind, bool on) const
    {
        switch (kind) {
        case WebInfoKind::Screenshot:
            return w().WebPageSettings().SetThumbnail(on);
        case WebInfoKind::Title:
            return w().WebPageSettings().SetTitle(on);
        case WebInfoKind::Favicon:
            return w().WebPageSettings().SetFavicon(on);
        case WebInfoKind::Check:
            return w().WebPageSettings().SetCheck(on);
        case WebInfoKind::Keywords:
            return w().WebPageSettings().SetKeyword(on);
        case WebInfoKind::Description:
            return w().WebPageSettings().SetDescription(on);
        }
    }

    // A bookmark in Sites whose link is `path` on the server.
    TreeNode* site(const QString& name, const QByteArray& path)
    {
        auto* r = new BookmarkRecord;
        r->SetName(name);
        r->SetLink(server.url(QString::fromLatin1(path)));
        TreeNode* node = AddNodeToVT(w().categoryTree, sites, r);
        w().Collection().Store()->InsertDataToBase(w().categoryTree, node);
        return node;
    }

    // What a click on a folder of the tree does: it is selected and listed.
    void clickInTree(TreeNode* node)
    {
        w().categoryTree->ClearSelection();
        w().categoryTree->SetSelected(node, true);
        w().categoryTree->SetFocusedNode(node);
        w().ShowFocusedFolder();
    }

    bool enabled(const char* action)
    {
        Q_EMIT w().Menus().pmCategory->aboutToShow(); // what opening the context menu does
        return w().Commands().Named(QString::fromLatin1(action))->isEnabled();
    }

    ScriptedDialogs dialogs;
    LocalHttpServer server;
    // Made once the program folder is the test's.
    std::unique_ptr<MainWindow> window;
    TreeNode* sites = nullptr;
};
