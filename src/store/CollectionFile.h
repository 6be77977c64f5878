#pragma once

#include "store/sqlite/SQLiteDatabase.h"

#include <QString>
#include <QStringList>

// Opening, creating and upgrading a collection file (tables DataTable and DataInfo).
// Every failure throws SQLiteException.

// Runs both CREATE TABLE IF NOT EXISTS statements on `db`.
void CreateCollectionTables(SQLiteDatabase& db);
// The number of columns of DataTable (the columns of "SELECT * FROM DataTable").
int CountDataTableColumns(SQLiteDatabase& db);
// Names of the current layout that DataTable lacks, in layout order.
QStringList MissingDataColumns(SQLiteDatabase& db);

// Refuses (SQLiteException, naming the file) tables of these names that are not the
// collection's: a view, a computed or hidden column, a column in the first 25 places that
// bears no name of the layout, DataTable without id, name, folder, link or parent, DataInfo
// without name or data. A file of an older layout (a prefix of the columns) passes, as
// does one without either table.
void CheckCollectionLayout(SQLiteDatabase& db);

// Brings DataTable up to the current layout: inside one transaction, every column of
// the layout that the table lacks is added in layout order ("ALTER TABLE ... ADD").
// When adding one fails the rest are not tried, the columns added so far are
// committed and the error is thrown; the next upgrade continues from there. A table
// with the full layout is left alone. Returns the column count afterwards.
int UpgradeDataTable(SQLiteDatabase& db);

// Makes `fileName` ready to be the collection (the file must exist or may be created):
// on a short-lived connection the layout is checked, both tables are created when missing and the columns
// counted; when DataTable lacks columns, a further connection upgrades it. Returns the
// column count afterwards.
int CheckCollectionFile(const QString& fileName);

// Opens `fileName` as the current collection: the connection first (a missing file is
// created), then CheckCollectionFile. The connection is returned open; on a failure
// it is closed and the error thrown.
SQLiteDatabase OpenCollectionDatabase(const QString& fileName);

// Creates (or opens) `fileName` for a save of a whole tree and creates both tables.
// The password row is the caller's to write.
SQLiteDatabase CreateCollectionFile(const QString& fileName);

// Opens an existing file for reading only, for a checking tool: nothing is created or
// upgraded. Throws when the file is missing, is no database, lacks DataTable or fails
// CheckCollectionLayout;
// `columnCount`, when given, receives the number of columns of DataTable.
SQLiteDatabase OpenCollectionReadOnly(const QString& fileName, int* columnCount = nullptr);
