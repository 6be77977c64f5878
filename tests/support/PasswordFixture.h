#pragma once

#include "TempProgramDirectory.h"

#include "store/CollectionFile.h"
#include "store/DataTableSchema.h"
#include "store/Password.h"
#include "store/crypto/Encode.h"
#include "store/sqlite/SQLiteDatabase.h"

#include <QMap>
#include <QString>

#include <initializer_list>

// A collection file with bookmarks in folders, at the top level and in the Trash, and
// a password state of its own. Verifiers are made with few iterations.
class PasswordFixture : public TempProgramDirectory
{
protected:
    // The plain links of the bookmark rows by name; one link is blank.
    const QMap<QString, QString> PlainLinks{
        {"In folder", "http://a.example/"},
        {"Top", "https://b.example/path?q=1&r=%C3%A4"},
        {"Blank", "   "},
        {"Trashed in folder", "http://c.example/"},
        {"Trashed", "ftp://d.example/file"},
    };

    void SetUp() override
    {
        TempProgramDirectory::SetUp();
        passwords.SetVerifierIterations(1000);
        previousDialog = SetPasswordDialog({});
        fileName = path("collection.pvdb");
    }

    void TearDown() override
    {
        SetPasswordDialog(std::move(previousDialog));
        TempProgramDirectory::TearDown();
    }

    // Writes the rows of the collection, links enciphered with `key` when it is given,
    // and an "Info" row holding `verifier` when it is given.
    void CreateCollection(const QString& key = QString(), const QString& verifier = QString())
    {
        SQLiteDatabase db = CreateCollectionFile(fileName);
        const qint64 work = Insert(db, "Work", 1, QString(), 0, 0);
        Insert(db, "In folder", 0, PlainLinks["In folder"], work, 0, key);
        Insert(db, "Top", 0, PlainLinks["Top"], 0, 0, key);
        Insert(db, "Blank", 0, PlainLinks["Blank"], 0, 0, key);
        const qint64 old = Insert(db, "Old", 1, QString(), 0, -1);
        Insert(db, "Trashed in folder", 0, PlainLinks["Trashed in folder"], old, -1, key);
        Insert(db, "Trashed", 0, PlainLinks["Trashed"], 0, -1, key);
        if (!verifier.isNull())
            db.Prepare(QStringLiteral("INSERT INTO DataInfo (name,data) VALUES ('Info',?1)"))
                .BindText(1, verifier)
                .Execute();
    }

    static qint64 Insert(SQLiteDatabase& db, const char* name, int folder, const QString& link,
                         qint64 parent, int deleted, const QString& key = QString())
    {
        SQLiteStatement insert =
            db.Prepare(InsertDataRowSQL({DataColumn::name, DataColumn::folder, DataColumn::link,
                                         DataColumn::parent, DataColumn::deleted}));
        insert.BindText(1, QString::fromUtf8(name))
            .BindInt64(2, folder)
            .BindText(3, key.isEmpty() ? link : EncodeText(link, key))
            .BindInt64(4, parent)
            .BindInt64(5, deleted)
            .Execute();
        return db.LastInsertRowID();
    }

    // name -> link as stored, for every row (folders included).
    QMap<QString, QString> StoredLinks() const
    {
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
        SQLiteStatement rows = db.Prepare(QStringLiteral("SELECT name, link FROM DataTable"));
        QMap<QString, QString> links;
        while (rows.Step())
            links.insert(rows.AsText(0), rows.AsText(1));
        return links;
    }

    // The data of every "Info" row.
    QStringList InfoRows() const
    {
        SQLiteDatabase db(fileName, SQLiteDatabase::omReadOnly);
        SQLiteStatement rows = db.Prepare(QStringLiteral("SELECT data FROM DataInfo WHERE name = 'Info'"));
        QStringList data;
        while (rows.Step())
            data << rows.AsText(0);
        return data;
    }

    // Every bookmark link deciphers with `key` to its plain text (blank ones stay as
    // typed); folders keep their empty links.
    void ExpectLinksEncipheredWith(const QString& key) const
    {
        const QMap<QString, QString> stored = StoredLinks();
        for (auto it = PlainLinks.begin(); it != PlainLinks.end(); ++it) {
            const QString s = stored.value(it.key());
            if (it.value().trimmed().isEmpty()) {
                EXPECT_EQ(s, it.value()) << it.key().toStdString();
                continue;
            }
            EXPECT_NE(s, it.value()) << it.key().toStdString();
            EXPECT_EQ(DecodeText(s, key), it.value()) << it.key().toStdString();
        }
        EXPECT_EQ(stored.value("Work"), "");
        EXPECT_EQ(stored.value("Old"), "");
    }

    void ExpectLinksPlain() const
    {
        const QMap<QString, QString> stored = StoredLinks();
        for (auto it = PlainLinks.begin(); it != PlainLinks.end(); ++it)
            EXPECT_EQ(stored.value(it.key()), it.value()) << it.key().toStdString();
    }

    QString fileName;
    // A password state of its own, for tests of the state and the dialog alone.
    PasswordState passwords;

private:
    PasswordDialogHook previousDialog;
};
