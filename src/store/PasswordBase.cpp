/*
 * Re-enciphers the secret columns of a collection file and keeps the verifier and the seal
 * parameters as named rows of its DataInfo table. RecodeBase handles links and ResealFields
 * handles logins and passwords; both load the bookmark rows into memory first and then update
 * those whose text changes. Neither touches the DataInfo rows, so a caller changing the key has to
 * write these as well, best within one surrounding transaction. The overloads taking a file name
 * open a connection of their own and pass it to the overloads taking a database.
 */
#include "store/PasswordBase.h"

#include "store/DataTableSchema.h"
#include "store/FieldKeys.h"
#include "store/crypto/Encode.h"
#include "store/sqlite/SQLiteDatabase.h"
#include "store/sqlite/SQLiteTransaction.h"

#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

// An empty key means plain text on that side, so this one function enciphers, deciphers and
// changes keys. With an empty `oldKey` the stored text is taken as plain without a check, so the
// caller must pass the key the links are really under.
QString RecodeLink(const QString& stored, const QString& oldKey, const QString& newKey)
{
    const QString plain = oldKey.isEmpty() ? stored : DecodeText(stored, oldKey);
    return newKey.isEmpty() ? plain : EncodeText(plain, newKey);
}

// Runs `work` on a connection of its own when `fileName` exists.
template <typename Work> void OnOwnConnection(const QString& fileName, Work work)
{
    // A missing file is passed over silently; the caller gets no sign that nothing was done.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadWrite);
    work(db);
}

QString readInfoRow(SQLiteDatabase& db, const QString& name)
{
    // Preparing a query on a missing table would fail, so a file without DataInfo is answered with
    // an empty text, the same as a missing row.
    if (!db.TableExists(DataInfoName()))
        return {};
    // Should several rows share the name, the one with the lowest id is read each time.
    SQLiteStatement query =
        db.Prepare(QStringLiteral("SELECT data FROM %1 WHERE name = ?1 ORDER BY id").arg(DataInfoName()));
    query.BindText(1, name);
    const QString data = query.Step() ? query.AsText(0) : QString();
    query.Reset();
    return data;
}

void writeInfoRow(SQLiteDatabase& db, const QString& name, const QString& data)
{
    // Creating the table, updating and inserting succeed or fail as one step.
    SQLiteTransaction transaction(db, SQLiteTransaction::tpRollbackOnFailure);
    // Has to come before the UPDATE is prepared, since SQLite resolves table names at that point.
    db.ExecSQL(CreateDataInfoSQL());
    SQLiteStatement update =
        db.Prepare(QStringLiteral("UPDATE %1 SET data = ?1 WHERE name = ?2").arg(DataInfoName()));
    // Sets all rows of this name, so duplicates cannot disagree with the one readInfoRow picks.
    update.BindText(1, data).BindText(2, name).Execute();
    // A table holding other rows but not this one must still get it: updating nothing
    // would leave enciphered values behind a file that claims to have no password.
    if (db.Changes() == 0) {
        SQLiteStatement insert =
            db.Prepare(QStringLiteral("INSERT INTO %1 (name,data) VALUES (?1,?2)").arg(DataInfoName()));
        insert.BindText(1, name).BindText(2, data).Execute();
    }
    transaction.Commit();
}

} // namespace

QString GetPasswordKey(SQLiteDatabase& db)
{
    return readInfoRow(db, PasswordName);
}

QString GetPasswordKey(const QString& fileName)
{
    // A file that does not exist yet counts as having no password, and no connection is opened for
    // it.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return {};
    SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
    return GetPasswordKey(db);
}

void WritePasswordVerifier(SQLiteDatabase& db, const QString& verifier)
{
    writeInfoRow(db, PasswordName, verifier);
}

QString GetFieldSealParameters(SQLiteDatabase& db)
{
    return readInfoRow(db, FieldSealName);
}

void WriteFieldSealParameters(SQLiteDatabase& db, const QString& parameters)
{
    // Empty parameters remove the row instead of storing an empty one. A file without DataInfo has
    // nothing to remove, and the table is not created just for that.
    if (!parameters.isEmpty()) {
        writeInfoRow(db, FieldSealName, parameters);
    } else if (db.TableExists(DataInfoName())) {
        SQLiteStatement remove =
            db.Prepare(QStringLiteral("DELETE FROM %1 WHERE name = ?1").arg(DataInfoName()));
        remove.BindText(1, FieldSealName).Execute();
    }
}

SealKeys ReadFieldSeal(SQLiteDatabase& db, const QString& keyMaterial)
{
    // Without a key there is no seal, whatever parameters the file may hold.
    if (keyMaterial.isEmpty())
        return {};
    return DeriveFieldSeal(GetFieldSealParameters(db), keyMaterial);
}

void ResealFields(SQLiteDatabase& db, const SealKeys& from, const SealKeys& to)
{
    // With no seal on either side the values stay under the field keys, so the table need not be
    // read.
    if (!from.IsSealed() && !to.IsSealed())
        return;
    struct Secrets
    {
        qint64 Id;
        QString Login;
        QString Password;
    };
    SQLiteTransaction transaction(db, SQLiteTransaction::tpRollbackOnFailure);
    // Filled in the inner block below, whose end closes the SELECT before the first UPDATE runs on
    // the same table.
    std::vector<Secrets> rows;
    {
        const QString login = DataColumnName(DataColumn::login);
        const QString password = DataColumnName(DataColumn::password);
        // A comparison with NULL is not true in SQL, so a row with both fields NULL or empty is
        // skipped. A row with a NULL login and the password "x" is still selected, because one
        // true side of the OR is enough.
        SQLiteStatement select =
            db.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0 AND (%4 <> '' OR %5 <> '')")
                           .arg(DataColumnList({DataColumn::id, DataColumn::login, DataColumn::password}),
                                DataTableName(), DataColumnName(DataColumn::folder), login, password));
        while (select.Step())
            rows.push_back({select.AsInt64(DataColumnName(DataColumn::id)), select.AsText(login),
                            select.AsText(password)});
    }
    // Login and password have separate updates, so one that cannot be deciphered does not keep the
    // other from being moved. In both, parameter 1 is the value and parameter 2 the row id.
    SQLiteStatement updateLogin = db.Prepare(UpdateDataColumnSQL(DataColumn::login));
    SQLiteStatement updatePassword = db.Prepare(UpdateDataColumnSQL(DataColumn::password));
    for (const Secrets& row : rows) {
        const QString login = ResealField(SecretField::Login, row.Login, from, to);
        // ResealField returns blank and undecipherable values unchanged, and those are not written
        // back.
        if (login != row.Login)
            updateLogin.BindText(1, login).BindInt64(2, row.Id).Execute();
        const QString password = ResealField(SecretField::Password, row.Password, from, to);
        if (password != row.Password)
            updatePassword.BindText(1, password).BindInt64(2, row.Id).Execute();
    }
    // An exception before this point rolls all rows back, so the table does not end up with some
    // rows under each seal.
    transaction.Commit();
}

void RecodeBase(SQLiteDatabase& db, const QString& oldKey, const QString& newKey)
{
    SQLiteTransaction transaction(db, SQLiteTransaction::tpRollbackOnFailure);
    // Read everything first: rewriting rows under an open cursor over the same table may
    // visit a row twice.
    std::vector<std::pair<qint64, QString>> links;
    {
        SQLiteStatement select = db.Prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0")
                                                 .arg(DataColumnList({DataColumn::id, DataColumn::link}),
                                                      DataTableName(), DataColumnName(DataColumn::folder)));
        while (select.Step())
            links.emplace_back(select.AsInt64(DataColumnName(DataColumn::id)),
                               select.AsText(DataColumnName(DataColumn::link)));
    }
    // Prepared once and bound anew for each changed row.
    SQLiteStatement update = db.Prepare(UpdateDataColumnSQL(DataColumn::link));
    for (const auto& [id, stored] : links) {
        // Unlike in ResealFields, a failure to decipher is not caught here: the exception leaves
        // before the commit and no link is changed.
        const QString recoded = RecodeLink(stored, oldKey, newKey);
        // With both keys empty each link comes back as it was, so no row is written.
        if (recoded == stored)
            continue;
        update.BindText(1, recoded).BindInt64(2, id).Execute();
    }
    transaction.Commit();
}

void EncodeBase(SQLiteDatabase& db, const QString& keyMaterial)
{
    // The empty old key declares the stored links plain. Running this on links that are already
    // enciphered would treat their cipher text as the plain link.
    RecodeBase(db, QString(), keyMaterial);
}

void DecodeBase(SQLiteDatabase& db, const QString& keyMaterial)
{
    // The empty new key leaves the deciphered links as plain text in the file.
    RecodeBase(db, keyMaterial, QString());
}

void EncodeBase(const QString& fileName, const QString& keyMaterial)
{
    // The lambda receives an open database, so its call picks the overload above and does not
    // recurse. Only links are changed; the verifier row stays as it is.
    OnOwnConnection(fileName, [&](SQLiteDatabase& db) { EncodeBase(db, keyMaterial); });
}

void DecodeBase(const QString& fileName, const QString& keyMaterial)
{
    OnOwnConnection(fileName, [&](SQLiteDatabase& db) { DecodeBase(db, keyMaterial); });
}
