#pragma once

#include <QIcon>
#include <QPixmap>

// The main window's picture lists, by the indexes the records and the special folders
// use. An index outside a list gives a null picture, which draws nothing: indexes come
// from the collection file and may be anything.
class TImageLists
{
public:
    enum List
    {
        ilIcons,      // special folders: 2 Search result, 7 Favorites, 22 Dead links, 33 Clipboard,
                      // 38 Reports, 39 Most visited, 40 Monitoring, 45 Trash
        iml_browsers, // 0 the default browser, 1 Internet Explorer, 2 Firefox, 3 Opera, 4 Chrome
        iml_DrawNode, // 0 folder, 1 comment, 2 tag, 3 open folder, 4 favourite star
        iml_check     // link-check results: 0 dead, 1 working, 2 failed, 3 redirected
    };

    // The 16 by 16 picture at `index` of `list`, or a null picture.
    static QPixmap Picture(List list, int index);
    static QIcon Icon(List list, int index);
    // The watermark drawn behind the bookmark list.
    static QPixmap Watermark();
};
