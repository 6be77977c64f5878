#pragma once

#include "store/crypto/PasswordVerifier.h"

#include <QString>

class SQLiteDatabase;

// The stored side of the collection password: the verifier in DataInfo and the links of
// DataTable. Links are enciphered in the file only; the records in memory always hold them
// in plain text, so nothing here touches the tree.

// The name of the DataInfo row whose data is the password verifier.
inline const QString PasswordName = QStringLiteral("Info");

// The name of the DataInfo row whose data are the parameters of the field seal.
inline const QString FieldSealName = QStringLiteral("FieldSeal");

// The data of the "Info" row, or empty when the file has no DataInfo table, no such row
// or empty data (all of which mean: no password).
QString GetPasswordKey(SQLiteDatabase& db);
// The same for a file on a short-lived read-only connection; empty for a missing file.
// Throws SQLiteException for a file that is no database.
QString GetPasswordKey(const QString& fileName);

// Stores `verifier` as the data of the "Info" row, creating DataInfo and the row when they
// are missing. Empty text marks the file as having no password.
void WritePasswordVerifier(SQLiteDatabase& db, const QString& verifier);

// The parameters of the field seal, or empty when logins and passwords are kept under the
// field keys (no password, or a file written before seals).
QString GetFieldSealParameters(SQLiteDatabase& db);
// Stores them (empty: no seal), creating DataInfo and the row when missing.
void WriteFieldSealParameters(SQLiteDatabase& db, const QString& parameters);
// The seal of a file opened with `keyMaterial`; none without key material or parameters.
// Throws EncodeError for damaged parameters.
SealKeys ReadFieldSeal(SQLiteDatabase& db, const QString& keyMaterial);

// Moves the login and password of every bookmark row from one seal to another (either
// may be none); one transaction. A value that cannot be deciphered is left as it is.
void ResealFields(SQLiteDatabase& db, const SealKeys& from, const SealKeys& to);

// Deciphers the link of every bookmark row (folder 0, the Trash included) with `oldKey`
// and enciphers it with `newKey`; an empty key stands for plain text. One transaction:
// when any row fails (a link that is no envelope of `oldKey`, a refused write), every
// row keeps what it had and the error (EncodeError or SQLiteException) is thrown.
void RecodeBase(SQLiteDatabase& db, const QString& oldKey, const QString& newKey);

// Plain links to links enciphered with `keyMaterial`, and back; all rows or none.
void EncodeBase(SQLiteDatabase& db, const QString& keyMaterial);
void DecodeBase(SQLiteDatabase& db, const QString& keyMaterial);
// The same on a connection of their own to `fileName`; nothing happens when the file
// does not exist.
void EncodeBase(const QString& fileName, const QString& keyMaterial);
void DecodeBase(const QString& fileName, const QString& keyMaterial);
