#pragma once

#include "common/UpdateGuard.h"

#include <QString>
#include <QStringList>

#include <memory>

class SQLiteDatabase;

// The open collection file: its name, its connection, the transaction that brackets a
// bulk operation, and the errors of collection operations, gathered while a bracket is
// open so that one message says everything. Both the collection object and its store work
// through it; it knows neither.
class CollectionConnection
{
public:
    CollectionConnection();
    // Commits what an open bracket wrote.
    ~CollectionConnection();
    CollectionConnection(const CollectionConnection&) = delete;
    CollectionConnection& operator=(const CollectionConnection&) = delete;

    // The open connection, or null while none is open.
    SQLiteDatabase* Base() const { return fBase.get(); }
    // The collection file's name; empty for an unsaved collection.
    const QString& FileName() const { return fFileName; }

    // Makes `name` the collection file. The open connection is closed; when the file
    // exists a new one is opened, the file checked and upgraded. A file of an older
    // layout that may only be read cannot be upgraded: it is opened for reading as it is,
    // and that is said once. Other errors (SQLiteException) reach the caller; there is
    // then no file name and no connection.
    void Open(const QString& name);
    // Makes an open connection the collection's, for `fileName`: a file a save has just
    // created, or a file that may only be read.
    void Adopt(SQLiteDatabase&& base, const QString& fileName);

    // One database transaction around a bulk operation: "BEGIN" at the outermost
    // BeginUpdate and "COMMIT" at its EndUpdate, nothing without a connection. Brackets
    // nest, so an operation that brackets itself may run inside another. Errors reported
    // while a bracket is open are shown once, when the outermost one closes.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return fUpdateCount > 0; }

    // Shows an error of a collection operation (or gathers it while a bracket is open).
    void ReportError(const QString& text);
    // Whether an error of a read-only file was already shown for the open connection: one
    // message is enough when every write of a session fails for that reason.
    bool TakeReadOnlyNotice();

private:
    bool OpenAsItIs(const QString& name);
    void CommitPending();
    void BeginPending();
    void ShowGatheredErrors();

    QString fFileName;
    std::unique_ptr<SQLiteDatabase> fBase;
    int fUpdateCount = 0;
    bool fOwnTransaction = false;
    bool fReadOnlyNoticeGiven = false;
    QStringList fGatheredErrors;
};

// Closes a bracket of the connection on every path.
using ConnectionUpdate = UpdateGuard<CollectionConnection>;

// The message shown when a collection file cannot be opened.
QString CollectionOpenErrorText(const QString& fileName, const QString& reason);
// Why nothing is saved into a collection file that may only be read.
QString ReadOnlyNoticeText();
