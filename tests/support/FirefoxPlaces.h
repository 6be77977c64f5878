/*
 * Creates a places database in its constructor and then fills it through small add methods that
 * return row ids or the object itself for chaining. Bookmarks, folders, separators, tags and roots
 * all end in addRow, which gives each row its position among its siblings and, where the layout
 * has them, its guid. URLs go through place, which keeps one moz_places row for each. The hashes
 * in the object remember what was already written, so rows added by other means through Db() are
 * unknown to them. The generator at the end uses the same methods to write a large, repeatable
 * file.
 */
#pragma once

#include "store/sqlite/SQLiteDatabase.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <vector>

// Firefox "places.sqlite" files built the way current Firefox writes them (its tables,
// columns and root rows), or the way Firefox wrote them before bookmarks had guids, so
// that readers are tested against the shape they meet in a profile.
class FirefoxPlaces
{
public:
    // Ids of the root rows Firefox makes in every file.
    static constexpr qint64 Root = 1, Menu = 2, Toolbar = 3, Tags = 4, Unfiled = 5, Mobile = 6;

    // The layout is fixed at construction and decides both the columns of moz_bookmarks and the
    // SQL that addRow uses, so the two must change together.
    enum Layout
    {
        Current, // guid column; roots named "menu", "toolbar", "tags", "unfiled", "mobile"
        Legacy,  // no guid column; roots named by their English titles
    };

    explicit FirefoxPlaces(const QString& file, Layout layout = Current) : fDb(file), fLayout(layout)
    {
        const bool guids = layout == Current;
        // These tables are the same in both layouts; even a Legacy file has guids in moz_places.
        // Several unique indexes bind the add methods below: place guids must differ, and an item
        // can hold one annotation of each attribute.
        fDb.ExecSQL(QStringLiteral(
            "CREATE TABLE moz_origins (id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, "
            "frecency INTEGER NOT NULL, recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, "
            "recalc_alt_frecency INTEGER NOT NULL DEFAULT 0, UNIQUE (prefix, host));"
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
            "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
            "typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER "
            ", "
            "guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL , "
            "description TEXT, preview_image_url TEXT, site_name TEXT, origin_id INTEGER REFERENCES "
            "moz_origins(id), recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, "
            "recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE, "
            "place_id INTEGER, post_data TEXT);"
            "CREATE TABLE moz_anno_attributes (id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);"
            "CREATE TABLE moz_items_annos (id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL, "
            "anno_attribute_id INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER "
            "DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0);"
            "CREATE TABLE moz_bookmarks_deleted (guid TEXT PRIMARY KEY, dateRemoved INTEGER NOT NULL DEFAULT "
            "0);"
            "CREATE TABLE moz_meta (key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID;"
            "CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash);"
            "CREATE UNIQUE INDEX moz_places_guid_uniqueindex ON moz_places (guid);"
            "CREATE UNIQUE INDEX moz_annos_attributesindex ON moz_items_annos (item_id, "
            "anno_attribute_id);"));
        // Only moz_bookmarks depends on the layout: Current adds guid and the two sync columns,
        // while Legacy leaves them out and has a moz_bookmarks_roots table.
        fDb.ExecSQL(
            guids ? QStringLiteral(
                        "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER "
                        "DEFAULT NULL, parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id "
                        "INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT, "
                        "syncStatus INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT NULL "
                        "DEFAULT 1);"
                        "CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid)")
                  : QStringLiteral(
                        "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER "
                        "DEFAULT NULL, parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id "
                        "INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER);"
                        "CREATE TABLE moz_bookmarks_roots (root_name VARCHAR(16) UNIQUE, "
                        "folder_id INTEGER)"));
        fDb.ExecSQL(
            QStringLiteral("CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);"
                           "CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position)"));
        // The roots come first because they take fixed ids, which also move the id counter past
        // them. They are numbered in this order below Root: Menu gets position 0, Toolbar 1, Tags
        // 2, Unfiled 3 and Mobile 4. The guids given here are dropped by addRow in a Legacy file.
        addRow(Root, 2, 0, 0, QString(), QStringLiteral("root________"));
        const bool legacy = layout == Legacy;
        addRow(Menu, 2, 0, Root, legacy ? QStringLiteral("Bookmarks Menu") : QStringLiteral("menu"),
               QStringLiteral("menu________"));
        addRow(Toolbar, 2, 0, Root, legacy ? QStringLiteral("Bookmarks Toolbar") : QStringLiteral("toolbar"),
               QStringLiteral("toolbar_____"));
        addRow(Tags, 2, 0, Root, legacy ? QStringLiteral("Tags") : QStringLiteral("tags"),
               QStringLiteral("tags________"));
        addRow(Unfiled, 2, 0, Root, legacy ? QStringLiteral("Other Bookmarks") : QStringLiteral("unfiled"),
               QStringLiteral("unfiled_____"));
        // Without this row a Legacy file's counter stands at 5, so the first row added by a test
        // gets id 6, the value of Mobile. Mobile is a usable parent only in a Current file.
        if (!legacy)
            addRow(Mobile, 2, 0, Root, QStringLiteral("mobile"), QStringLiteral("mobile______"));
    }

    SQLiteDatabase& Db() { return fDb; }

    // Type 2 is a folder; the 0 for fk becomes NULL, as a folder points to no place.
    qint64 addFolder(qint64 parent, const QString& title) { return addRow(nextId(), 2, 0, parent, title); }

    qint64 addBookmark(qint64 parent, const QString& title, const QString& url)
    {
        // C++ leaves open whether nextId or place runs first. It makes no difference, since
        // bookmark ids and place ids are counted separately. Two bookmarks of one URL share its
        // place row.
        return addRow(nextId(), 1, place(url), parent, title);
    }

    // Type 3 is a separator. The null title is stored as NULL, not as empty text.
    qint64 addSeparator(qint64 parent) { return addRow(nextId(), 3, 0, parent, QString()); }

    // Files the place of `url` under the tag `tag`, as Firefox does: a bookmark row without
    // title in the tag's folder below the tags root.
    FirefoxPlaces& addTag(const QString& url, const QString& tag)
    {
        // A tag seen for the first time gets 0 from the hash, which is no row's id, so 0 means
        // that its folder must still be made. Writing through the reference records the new folder
        // for later calls. The reference stays good because addFolder does not touch fTagFolders.
        qint64& folder = fTagFolders[tag];
        if (folder == 0)
            folder = addFolder(Tags, tag);
        // The URL needs no bookmark of its own, as place makes the row if there is none. Repeating
        // the same URL and tag adds a second row.
        addRow(nextId(), 1, place(url), folder, QString());
        return *this;
    }

    FirefoxPlaces& addDescription(qint64 item, const QString& text)
    {
        // The attribute's name is unique in its table, so OR IGNORE leaves the existing row alone
        // from the second description on.
        fDb.ExecSQL(QStringLiteral("INSERT OR IGNORE INTO moz_anno_attributes (name) "
                                   "VALUES ('bookmarkProperties/description')"));
        // The SELECT looks up the attribute's id by name, so the row above must exist first or
        // nothing would be inserted. A second description for the same item would break the unique
        // index on item and attribute.
        SQLiteStatement q = fDb.Prepare(QStringLiteral(
            "INSERT INTO moz_items_annos (item_id, anno_attribute_id, content, type) SELECT ?1, id, ?2, 3 "
            "FROM moz_anno_attributes WHERE name = 'bookmarkProperties/description'"));
        q.BindInt64(1, item).BindText(2, text).Execute();
        return *this;
    }

    // The id of the place row of `url`, made when there is none.
    qint64 place(const QString& url)
    {
        // Looking up an unknown URL already inserts it with id 0, which the guid below relies on.
        qint64& id = fPlaces[url];
        if (id != 0)
            return id;
        SQLiteCachedStatement cached =
            fDb.Cached(QStringLiteral("INSERT INTO moz_places (url, title, rev_host, guid, foreign_count, "
                                      "url_hash) VALUES (?1, ?2, ?3, "
                                      "?4, 1, ?5)"));
        SQLiteStatement& q = *cached;
        q.BindText(1, url).BindText(2, url).BindText(3, QStringLiteral("moc.elpmaxe."));
        // The new URL is already counted in size(), so the first place gets "p00000000001" and the
        // second "p00000000002": twelve characters, different for each URL as the unique index
        // demands. The reversed host is the same for every row, whatever the URL, and so is the
        // foreign_count of 1, however many bookmarks point here.
        q.BindText(4, QStringLiteral("p%1").arg(fPlaces.size(), 11, 10, QChar('0'))).BindInt64(5, qHash(url));
        q.Execute();
        // Must follow the insert directly, since another insert on this connection would change
        // the last row id.
        id = fDb.LastInsertRowID();
        return id;
    }

private:
    qint64 nextId() { return ++fLastId; }

    // Writes one moz_bookmarks row and returns its id. An fk of 0 stands for no place, and an
    // empty guid asks for one made from the id.
    qint64 addRow(qint64 id, int type, qint64 fk, qint64 parent, const QString& title,
                  const QString& guid = QString())
    {
        const bool guids = fLayout == Current;
        SQLiteCachedStatement cached = fDb.Cached(
            guids ? QStringLiteral(
                        "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded, "
                        "lastModified, guid) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1700000000000000, "
                        "1700000000000000, ?7)")
                  : QStringLiteral(
                        "INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded, "
                        "lastModified) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1700000000000000, "
                        "1700000000000000)"));
        SQLiteStatement& q = *cached;
        q.BindInt64(1, id).BindInt64(2, type);
        if (fk)
            q.BindInt64(3, fk);
        else
            q.BindNull(3);
        // Each parent has its own counter starting at 0, so children are numbered without gaps in
        // the order they were added.
        q.BindInt64(4, parent).BindInt64(5, fPositions[parent]++);
        // Null and empty titles are kept apart: only a null QString becomes NULL.
        if (title.isNull())
            q.BindNull(6);
        else
            q.BindText(6, title);
        // Row 7 gets "b00000000007", twelve characters like the root guids. The statement for
        // Legacy has no seventh parameter, so nothing may be bound there.
        if (guids)
            q.BindText(7, guid.isEmpty() ? QStringLiteral("b%1").arg(id, 11, 10, QChar('0')) : guid);
        q.Execute();
        // Root rows arrive with ids that did not come from nextId; the maximum keeps the next id
        // above them.
        fLastId = std::max(fLastId, id);
        return id;
    }

    SQLiteDatabase fDb;
    Layout fLayout;
    // Highest id used in moz_bookmarks so far.
    qint64 fLastId = 0;
    QHash<QString, qint64> fPlaces;
    QHash<QString, qint64> fTagFolders;
    // The next free position under each parent id.
    QHash<qint64, int> fPositions;
};

// A large places file for the benchmarks: `bookmarks` bookmarks spread over `folders`
// folders (up to six deep below the menu, toolbar and other bookmarks) and `tags` tag rows
// over 200 tags, written in one transaction.
inline void GenerateFirefoxPlaces(const QString& file, int folders, int bookmarks, int tags)
{
    FirefoxPlaces places(file);
    // The tables and roots are already written by the constructor; the transaction covers the rows
    // added below.
    places.Db().BeginTransaction();
    const qint64 tops[] = {FirefoxPlaces::Menu, FirefoxPlaces::Toolbar, FirefoxPlaces::Unfiled};
    std::vector<qint64> ids;
    std::vector<int> depth;
    // The fixed start value makes each run draw the same numbers, so equal arguments give the same
    // tree.
    quint64 state = 20240611;
    auto below = [&state](int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the upper 31 are used;
        // they also fit an int. The result runs from 0 to n - 1, and n must not be 0.
        return int((state >> 33) % quint64(n));
    };
    for (int f = 0; f < folders; ++f) {
        // Draws only among folders made before this one, so the parent's id is already known.
        // Folder 0 has none to choose from.
        const int p = f == 0 ? -1 : below(f);
        // A folder whose drawn parent is already six deep goes to a top folder instead, at depth
        // 1: folder 7 would go below tops[1], the toolbar.
        const bool nested = p >= 0 && depth[size_t(p)] < 6;
        ids.push_back(
            places.addFolder(nested ? ids[size_t(p)] : tops[f % 3], QStringLiteral("Folder %1").arg(f)));
        depth.push_back(nested ? depth[size_t(p)] + 1 : 1);
    }
    // Needs at least one folder if there are bookmarks, and the tag loop likewise needs at least
    // one bookmark. Both %1 in the URL take the same number, so each bookmark has a URL of its
    // own.
    for (int b = 0; b < bookmarks; ++b)
        places.addBookmark(ids[size_t(below(folders))], QStringLiteral("Article number %1").arg(b),
                           QStringLiteral("https://www.site%1.example.com/page-%1.html").arg(b));
    // The URL pattern must stay equal to the one above: then place finds the bookmark's row and
    // the tags add no places. Tag row 200 goes to "tag0" again.
    for (int t = 0; t < tags; ++t)
        places.addTag(QStringLiteral("https://www.site%1.example.com/page-%1.html").arg(below(bookmarks)),
                      QStringLiteral("tag%1").arg(t % 200));
    places.Db().Commit();
}
