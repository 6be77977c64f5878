#pragma once

#include "browsers/HTML.h"
#include "browsers/ImportPlacer.h"

#include <QString>

#include <functional>

class BookmarkCollection;
class CategoryTree;

// The kinds of bookmark stores the program imports, told apart by their content.
enum class StoreFormat
{
    Unknown,
    Html,          // a Netscape bookmark file
    FirefoxPlaces, // Firefox's places.sqlite
    ChromiumJson,  // the "Bookmarks" file of Chrome, Chromium and Opera
    UrlFolder,     // a folder of Internet shortcut (.url) files
    LegacyText     // the program's own text bookmark file of earlier versions
};

// What `path` holds, judged by its content, not its name; only the program's own text
// file of earlier versions may also be known by its name (".pvpb", ".txt") and its entry
// lines when it lacks its header.
StoreFormat DetectStoreFormat(const QString& path);

// The name of the folder an import of `path` goes into: a folder's own name, a file's
// name without its extension.
QString ImportFolderName(const QString& path);

// Reads the store `path` of `format` below `node` of `VT` with `iID` as the browser id of
// the new records (0: the collection's own, stored in its file).
ImportResult LoadStore(CategoryTree* VT, TreeNode* node, const QString& path, StoreFormat format,
                        int iID, const ImportProgress& progress = {});

// The frame of every import into the collection: in one transaction of the collection,
// `load` fills the folder `folderName` below the collection root (an existing child of that
// name is reused, a new one is bold and stored at once); the links are counted afterwards.
// False, without calling `load`, when the folder could not be stored; `folderMade` tells
// whether the folder is new.
bool ImportIntoCollectionFolder(BookmarkCollection& collection, const QString& folderName,
                                const std::function<void(TreeNode* target)>& load, bool& folderMade);

// The import commands: the store `path` into the folder `folderName` below the collection
// root (an existing child of that name is reused, a new one is bold), in one transaction
// of the collection. The counts include the import folder when it was made.
ImportResult ImportStoreIntoCollection(BookmarkCollection& collection, const QString& path, StoreFormat format,
                                       const QString& folderName, const ImportProgress& progress = {});

// The import command: into a folder named after the file below the collection root (an
// existing one of that name is reused), in one transaction of the collection.
HtmlImportResult ImportHTMLFile(BookmarkCollection& collection, const QString& filename,
                                 const HtmlProgress& progress = {});
