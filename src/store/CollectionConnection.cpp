/*
 * Keeps one collection connection and the transaction of a bulk operation on it. The bracket count
 * belongs to the callers and outlives a change of connection, while fOwnTransaction says that
 * BeginPending started a transaction on the present one. Open and Adopt therefore commit on the
 * old connection before replacing it, then begin again on the new one.
 */
#include "store/CollectionConnection.h"

#include "common/UserPrompt.h"
#include "settings/LanguageFile.h"
#include "store/CollectionFile.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <QFileInfo>

QString CollectionOpenErrorText(const QString& fileName, const QString& reason)
{
    return Localized(QStringLiteral("The collection file could not be opened")) + QStringLiteral(": \"") +
           fileName + QStringLiteral("\"\n") + reason;
}

QString ReadOnlyNoticeText()
{
    return Localized(QStringLiteral("The file or its folder is read-only; changes are not saved"));
}

CollectionConnection::CollectionConnection() = default;

CollectionConnection::~CollectionConnection()
{
    // At zero, a failed commit is shown at once; otherwise it would be gathered into a list that
    // dies with the object.
    fUpdateCount = 0;
    CommitPending();
}

void CollectionConnection::Open(const QString& name)
{
    CommitPending();
    fBase.reset();
    fReadOnlyNoticeGiven = false;
    fFileName = name;
    if (name.isEmpty() || !QFileInfo::exists(name))
        return;
    try {
        fBase = std::make_unique<SQLiteDatabase>(OpenCollectionDatabase(name));
    } catch (const SQLiteException& e) {
        // When the read-only attempt fails too, the rethrow passes on the first error, as
        // OpenAsItIs has already handled its own.
        if (!e.IsReadOnlyMedium() || !OpenAsItIs(name)) {
            fFileName.clear();
            throw;
        }
    }
    BeginPending();
}

// The loader reads every older layout, so a file whose upgrade cannot be written is
// still the collection; only its changes are lost, and the user learns that now rather
// than at the first edit.
bool CollectionConnection::OpenAsItIs(const QString& name)
{
    try {
        fBase = std::make_unique<SQLiteDatabase>(OpenCollectionReadOnly(name));
    } catch (const SQLiteException&) {
        return false;
    }
    TakeReadOnlyNotice();
    ReportError(ReadOnlyNoticeText() + QStringLiteral(": \"") + name + '"');
    return true;
}

void CollectionConnection::Adopt(SQLiteDatabase&& base, const QString& fileName)
{
    CommitPending();
    fBase = std::make_unique<SQLiteDatabase>(std::move(base));
    fReadOnlyNoticeGiven = false;
    fFileName = fileName;
    BeginPending();
}

// A connection that goes away inside a bracket first commits what the bracket wrote, as
// closing the bracket would have.
void CollectionConnection::CommitPending()
{
    if (!fOwnTransaction)
        return;
    fOwnTransaction = false;
    // SQLite can roll back by itself after some errors; a COMMIT would then fail for want of a
    // transaction.
    if (!fBase || !fBase->InTransaction())
        return;
    try {
        fBase->Commit();
    } catch (const SQLiteException& e) {
        // A failed COMMIT can leave the transaction open. A rollback error is dropped so that the
        // commit's own is reported.
        try {
            fBase->Rollback();
        } catch (...) {
        }
        ReportError(e.Message());
    }
}

// A connection that arrives inside a bracket joins it.
void CollectionConnection::BeginPending()
{
    // A transaction already open stays with whoever began it: fOwnTransaction remains false, so
    // CommitPending will not end it.
    if (fUpdateCount == 0 || !fBase || fBase->InTransaction())
        return;
    try {
        fBase->BeginTransaction();
        fOwnTransaction = true;
    } catch (const SQLiteException& e) {
        ReportError(e.Message());
    }
}

void CollectionConnection::BeginUpdate()
{
    // The count rises before BeginPending runs, which does nothing at 0. Two nested calls take it
    // from 0 to 2 and begin one transaction.
    if (fUpdateCount++ == 0)
        BeginPending();
}

void CollectionConnection::EndUpdate()
{
    if (fUpdateCount == 0)
        return;
    if (--fUpdateCount > 0)
        return;
    // The count is already 0, so a commit error is shown directly, ahead of the gathered ones.
    CommitPending();
    ShowGatheredErrors();
}

void CollectionConnection::ReportError(const QString& text)
{
    if (fUpdateCount > 0) {
        if (!fGatheredErrors.contains(text))
            fGatheredErrors << text;
        return;
    }
    Prompt()->ShowError(text);
}

void CollectionConnection::ShowGatheredErrors()
{
    if (fGatheredErrors.isEmpty())
        return;
    const QString text = fGatheredErrors.join(QStringLiteral("\n\n"));
    fGatheredErrors.clear();
    Prompt()->ShowError(text);
}

bool CollectionConnection::TakeReadOnlyNotice()
{
    // True for the first call after Open or Adopt reset the flag, false from then on.
    const bool first = !fReadOnlyNoticeGiven;
    fReadOnlyNoticeGiven = true;
    return first;
}
