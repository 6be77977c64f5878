/*
 * Checks that small secrets can be sealed and opened again with a key kept in a private file in
 * the user's configuration folder. Protect creates or replaces that key when needed and returns an
 * empty blob if it cannot; Unprotect only uses an existing key and returns no value on failure. A
 * blob is a version byte, a 12-byte nonce, the cipher text and a 16-byte tag. The tests steer both
 * calls by deleting, changing or blocking the key file between them.
 */
#include "TempProgramDirectory.h"

#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

class DataProtectionTest : public TempProgramDirectory
{
protected:
    static mode_t modeOf(const QString& file)
    {
        struct stat st
        {
        };
        // Only the permission bits are compared. The value for a failed stat lies outside them, so
        // it never equals a real mode.
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFF;
    }
    static QString keyFile() { return DataProtection::KeyFileName(); }
};

TEST_F(DataProtectionTest, RoundTripOfTextsAndBytes)
{
    // The explicit length keeps the zero byte, which would otherwise end the text at once.
    const QByteArray texts[] = {"", "p", "s3cr3t password", QByteArray("\0\xff\x01zero", 7),
                                QByteArray(5000, 'x')};
    for (const QByteArray& plain : texts) {
        const QByteArray blob = DataProtection::Protect(plain);
        // Sealing adds 29 bytes: "p" gives 30 and an empty text 29.
        ASSERT_EQ(blob.size(), plain.size() + 1 + 12 + 16);
        EXPECT_EQ(blob[0], DataProtection::kVersion);
        // Very short texts could turn up in the blob by chance, and an empty one is contained in
        // everything.
        if (plain.size() >= 4) {
            EXPECT_FALSE(blob.contains(plain));
        }
        const auto back = DataProtection::Unprotect(blob);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, plain);
    }
    // A fresh nonce each time: the same text never gives the same blob.
    EXPECT_NE(DataProtection::Protect("same"), DataProtection::Protect("same"));
}

TEST_F(DataProtectionTest, KeyFileIsPrivateAndKeptAcrossCalls)
{
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
    const QByteArray blob = DataProtection::Protect("pw");
    ASSERT_FALSE(blob.isEmpty());
    EXPECT_EQ(modeOf(keyFile()), mode_t(0600));
    EXPECT_EQ(modeOf(QFileInfo(keyFile()).path()), mode_t(0700));
    EXPECT_EQ(readFile(keyFile()).size(), 32);
    const QByteArray key = readFile(keyFile());
    DataProtection::Protect("again");
    EXPECT_EQ(readFile(keyFile()), key);

    // A key file that others could read is narrowed again.
    ASSERT_TRUE(QFile::setPermissions(keyFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    // Opening a blob is enough to narrow the mode, here from 0604 back to 0600.
    EXPECT_EQ(DataProtection::Unprotect(blob).value_or(""), "pw");
    EXPECT_EQ(modeOf(keyFile()), mode_t(0600));
}

TEST_F(DataProtectionTest, ChangedBlobsDoNotOpen)
{
    const QByteArray blob = DataProtection::Protect("proxy password");
    // Version byte, nonce, cipher text and tag each flipped in turn.
    for (const int at : {0, 1, 12, 13, 20, int(blob.size()) - 16, int(blob.size()) - 1}) {
        // The text has 14 bytes, so the cipher text fills 13 to 26 and the tag 27 to 42; the
        // positions include both ends of nonce and tag.
        QByteArray changed = blob;
        changed[at] = char(changed[at] ^ 0x01);
        EXPECT_FALSE(DataProtection::Unprotect(changed).has_value()) << at;
    }
    EXPECT_FALSE(DataProtection::Unprotect(blob.left(blob.size() - 1)).has_value());
    EXPECT_FALSE(DataProtection::Unprotect(blob + 'x').has_value());
    // One byte less than the shortest possible blob.
    EXPECT_FALSE(DataProtection::Unprotect(blob.left(28)).has_value());
    EXPECT_FALSE(DataProtection::Unprotect("").has_value());
    // A password stored in the clear before protection existed is no blob.
    EXPECT_FALSE(DataProtection::Unprotect("c2VjcmV0").has_value());
    EXPECT_FALSE(DataProtection::Unprotect(QByteArray(1, 0x01) + QByteArray(40, 'a')).has_value());
}

TEST_F(DataProtectionTest, BlobOfAnotherKeyDoesNotOpen)
{
    const QByteArray blob = DataProtection::Protect("pw");
    QByteArray other = readFile(keyFile());
    other[0] = char(other[0] ^ 0x80);
    // The changed key keeps its 32 bytes, so it is usable but wrong.
    writeFile(keyFile(), other);
    EXPECT_FALSE(DataProtection::Unprotect(blob).has_value());
}

TEST_F(DataProtectionTest, WithoutAKeyNothingOpensAndNoKeyIsMade)
{
    QByteArray blob = DataProtection::Protect("pw");
    QFile::remove(keyFile());
    EXPECT_FALSE(DataProtection::Unprotect(blob).has_value());
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
}

TEST_F(DataProtectionTest, DamagedKeyFileIsReplacedOnProtect)
{
    writeFile(keyFile(), "short");
    EXPECT_EQ(DataProtection::Unprotect(DataProtection::Protect("x")).value_or(""), "x");
    EXPECT_EQ(readFile(keyFile()).size(), 32);
    EXPECT_EQ(modeOf(keyFile()), mode_t(0600));

    writeFile(keyFile(), QByteArray(33, 'k')); // too long is as unusable as too short
    EXPECT_FALSE(DataProtection::Unprotect(QByteArray(40, 0x01)).has_value());
    const QByteArray blob = DataProtection::Protect("y");
    EXPECT_EQ(DataProtection::Unprotect(blob).value_or(""), "y");
}

TEST_F(DataProtectionTest, UnreadableKeyIsNotReplaced)
{
    // Something that is no readable file stands where the key belongs: left alone.
    ASSERT_TRUE(QDir().mkpath(keyFile()));
    // A folder in the key's place must be neither used nor removed.
    EXPECT_TRUE(DataProtection::Protect("pw").isEmpty());
    EXPECT_TRUE(QFileInfo(keyFile()).isDir());
}

TEST_F(DataProtectionTest, UnusableConfigFolderGivesAnEmptyBlob)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    writeFile("plain-file", "x");
    // Nothing can be created below a plain file. The variable holds for the whole process, so it
    // is put back afterwards.
    qputenv("XDG_CONFIG_HOME", path("plain-file").toUtf8());
    EXPECT_TRUE(DataProtection::Protect("pw").isEmpty());
    qputenv("XDG_CONFIG_HOME", saved);
}
