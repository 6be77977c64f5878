#pragma once

// A window over a fresh collection with a folder "Sites" of bookmarks on a local server, every
// web-info switch off and no report window opening unless a test asks for it.
#include "CategoryTreeFixture.h"
#include "LocalHttpServer.h"
#include "ScriptedDialogs.h"

#include "settings/WebPageInfo.h"
#include "webinfo/WebInfoKind.h"
#include "webinfo/WebInfoRunner.h"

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
        window = std::make_unique<TfMain>();
        dialogs.pickFile(fileName);
        w().Action("aOpen")->trigger();
        // Nothing runs nor opens unless a test asks for it.
        for (TWebInfoKind kind : kWebInfoKinds)
            setSwitch(kind, false);
        GetWebPageInfo->SetShowReportStart(false);
        GetWebPageInfo->SetShowReportEnd(false);
        sites = folder(w(), oPinvault->RootNode(), "Sites");
    }

    void TearDown() override
    {
        window.reset();
        CategoryTreeFixture::TearDown();
    }

    TfMain& w() const { return *window; }
    TWebInfoRunner& runner() { return *w().WebInfoRunner(); }
    const TWebInfoStatistics& stats() { return runner().Statistics(); }

    static void setSwitch(TWebInfoKind kind, bool on)
    {
        switch (kind) {
        case TWebInfoKind::Screenshot:
            return GetWebPageInfo->SetThumbnail(on);
        case TWebInfoKind::Title:
            return GetWebPageInfo->SetTitle(on);
        case TWebInfoKind::Favicon:
            return GetWebPageInfo->SetFavicon(on);
        case TWebInfoKind::Check:
            return GetWebPageInfo->SetCheck(on);
        case TWebInfoKind::Keywords:
            return GetWebPageInfo->SetKeyword(on);
        case TWebInfoKind::Description:
            return GetWebPageInfo->SetDescription(on);
        }
    }

    // A bookmark in Sites whose link is `path` on the server.
    TVirtualNode* site(const QString& name, const QByteArray& path)
    {
        auto* r = new TMBookmarks;
        r->SetName(name);
        r->SetLink(server.url(QString::fromLatin1(path)));
        TVirtualNode* node = AddNodeToVT(w().vPVCategory, sites, r);
        oPinvault->Store()->InsertDataToBase(w().vPVCategory, node);
        return node;
    }

    // What a click on a folder of the tree does: it is selected and listed.
    void clickInTree(TVirtualNode* node)
    {
        w().vPVCategory->ClearSelection();
        w().vPVCategory->SetSelected(node, true);
        w().vPVCategory->SetFocusedNode(node);
        w().vPVCategoryClick(w().vPVCategoryView);
    }

    bool enabled(const char* action)
    {
        Q_EMIT w().pmCategory->aboutToShow(); // what opening the context menu does
        return w().Action(action)->isEnabled();
    }

    ScriptedDialogs dialogs;
    LocalHttpServer server;
    // Made once the program folder is the test's.
    std::unique_ptr<TfMain> window;
    TVirtualNode* sites = nullptr;
};
