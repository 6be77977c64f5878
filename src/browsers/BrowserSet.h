#pragma once

#include "browsers/BrowserObject.h"

#include <QString>

#include <memory>

class CategoryTree;
class ChromeBrowser;
class DefaultBrowser;
class FirefoxBrowser;
class InternetExplorerBrowser;
class OperaBrowser;

// The browser objects of one run: the default browser and the four browsers with their
// sections of the category tree. Whoever needs a browser is handed the set, or the one
// browser it works on.
class BrowserSet
{
public:
    // The default browser first: the desktop's default tells each of the four where the
    // desktop starts it. Then the four in the order of their ids, each adding its section
    // to `tree`. One that fails to start is left out.
    explicit BrowserSet(CategoryTree* tree);
    // Each writes its settings file, in the order they were made.
    ~BrowserSet();
    BrowserSet(const BrowserSet&) = delete;
    BrowserSet& operator=(const BrowserSet&) = delete;

    // The browser object of ids 1 to 4 (null when it could not be made), else null.
    BrowserObject* Object(int id) const;
    // Each is null when it could not be made.
    DefaultBrowser* Default() const { return fDefault.get(); }
    InternetExplorerBrowser* IExplorer() const { return fIExplorer.get(); }
    FirefoxBrowser* Firefox() const { return fFirefox.get(); }
    OperaBrowser* Opera() const { return fOpera.get(); }
    ChromeBrowser* Chrome() const { return fChrome.get(); }

    // Datum `data` of browser `id` on the portable or the installed side; empty for an id
    // without browser object.
    QString GetBrowserData(int id, bool portable, BrowserData data) const;
    QString GetBrowserPathByIndex(int index, bool portable) const
    {
        return GetBrowserData(index, portable, bdBrowserPath);
    }
    QString GetParameterByIndex(int index, bool portable) const
    {
        return GetBrowserData(index, portable, bdParameter);
    }
    QString GetBrowserVersion(int index, bool portable) const
    {
        return GetBrowserData(index, portable, bdVersion);
    }
    QString GetBookmarksPathByName(const QString& name, bool portable) const
    {
        return GetBrowserData(BrowserRegistry::GetBrowserIndexByName(name), portable, bdBookmarkPath);
    }

private:
    std::unique_ptr<DefaultBrowser> fDefault;
    std::unique_ptr<InternetExplorerBrowser> fIExplorer;
    std::unique_ptr<FirefoxBrowser> fFirefox;
    std::unique_ptr<OperaBrowser> fOpera;
    std::unique_ptr<ChromeBrowser> fChrome;
};

// Re-reads the portable (`bPortable`) or installed store of browser `index` of `browsers`
// into its node; nothing for an id without browser object.
void ImportBookmarksByIndexAndPortable(BrowserSet& browsers, int index, bool bPortable);
