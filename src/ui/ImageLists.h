#pragma once

#include <QIcon>
#include <QPixmap>

// The small pictures of the trees and lists, drawn once and shared by every view: a
// list paints thousands of cells and must not draw a picture per cell.
class ImageLists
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
    static QPixmap Picture(List list, int index); // 16x16, null pixmap when index is outside the list
    static QIcon Icon(List list, int index);      // same, as an icon (null icon outside)
    static QPixmap Watermark(); // a subtle watermark picture for the bookmark list background
};
