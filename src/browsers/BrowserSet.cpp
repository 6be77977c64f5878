/*
 * Creates and owns the default browser and the four browsers of the category tree, and finds those
 * four by id. The default browser comes first, because its id and executable path are handed to
 * the matching browser's constructor. A browser whose constructor throws stays null, and Object
 * passes that null on, so its callers have to test for it.
 */
#include "browsers/BrowserSet.h"

#include "browsers/ChromeBrowser.h"
#include "browsers/DefaultBrowser.h"
#include "browsers/FirefoxBrowser.h"
#include "browsers/InternetExplorerBrowser.h"
#include "browsers/OperaBrowser.h"

namespace {

// A browser that cannot start leaves the others running: the program works without it.
template <typename T> std::unique_ptr<T> made(CategoryTree* tree, const QString& desktopPath)
{
    try {
        return std::make_unique<T>(tree, desktopPath);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

BrowserSet::BrowserSet(CategoryTree* tree)
{
    try {
        fDefault = std::make_unique<DefaultBrowser>();
    } catch (...) {
        fDefault.reset();
    }
    // The desktop's default is known by its executable even where this system's places miss it.
    const auto desktopPath = [this](quint8 id) {
        // With Firefox as the desktop's default, only FirefoxBrowser gets a path; the other three
        // get an empty one.
        return fDefault && fDefault->DefaultID() == id ? fDefault->desktopBrowser().Installed().Path()
                                                       : QString();
    };
    fIExplorer = made<InternetExplorerBrowser>(tree, desktopPath(BrowserRegistry::IExplorer()));
    fFirefox = made<FirefoxBrowser>(tree, desktopPath(BrowserRegistry::Firefox()));
    fOpera = made<OperaBrowser>(tree, desktopPath(BrowserRegistry::Opera()));
    fChrome = made<ChromeBrowser>(tree, desktopPath(BrowserRegistry::Chrome()));
}

BrowserSet::~BrowserSet()
{
    // Explicit resets fix the order of destruction, whatever order the members are declared in.
    fDefault.reset();
    fIExplorer.reset();
    fFirefox.reset();
    fOpera.reset();
    fChrome.reset();
}

BrowserObject* BrowserSet::Object(int id) const
{
    switch (id) {
    case BrowserRegistry::IExplorer():
        return fIExplorer.get();
    case BrowserRegistry::Firefox():
        return fFirefox.get();
    case BrowserRegistry::Opera():
        return fOpera.get();
    case BrowserRegistry::Chrome():
        return fChrome.get();
    // Id 0, the program itself, also ends here, as does the -1 of an unknown name.
    default:
        return nullptr;
    }
}

QString BrowserSet::GetBrowserData(int id, bool portable, BrowserData data) const
{
    return BrowserRegistry::GetBrowserData(Object(id), portable, data);
}

void ImportBookmarksByIndexAndPortable(BrowserSet& browsers, int index, bool bPortable)
{
    if (BrowserObject* browser = browsers.Object(index))
        browser->UpdateBookmarks(bPortable);
}
