#include "platform/DataProtection.h"

#include "platform/UserFolders.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHeaderSize = 1 + DataProtection::kNonceSize;
constexpr int kOverhead = kHeaderSize + DataProtection::kTagSize;

// Key bytes are wiped from memory when they go out of scope.
class SecretBytes
{
public:
    SecretBytes() = default;
    ~SecretBytes()
    {
        if (!fBytes.isEmpty())
            OPENSSL_cleanse(fBytes.data(), size_t(fBytes.size()));
    }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    QByteArray& bytes() { return fBytes; }
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(fBytes.constData()); }
    bool valid() const { return fBytes.size() == DataProtection::kKeySize; }

private:
    QByteArray fBytes;
};

struct CipherContext
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

unsigned char* bytes(QByteArray& a)
{
    return reinterpret_cast<unsigned char*>(a.data());
}

enum class KeyState
{
    Missing,
    Unreadable,
    WrongSize,
    Valid
};

// Reads the key; a key file that others may read is narrowed to the owner first.
KeyState readKey(const QString& fileName, SecretBytes& key)
{
    key.bytes().clear();
    const QByteArray name = QFile::encodeName(fileName);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Unreadable;
    struct stat st = {};
    KeyState state = KeyState::Unreadable;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if ((st.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        key.bytes().resize(DataProtection::kKeySize + 1);
        const ssize_t n = ::read(fd, key.bytes().data(), size_t(key.bytes().size()));
        key.bytes().resize(n < 0 ? 0 : qsizetype(n));
        state = n < 0 ? KeyState::Unreadable : key.valid() ? KeyState::Valid : KeyState::WrongSize;
    }
    ::close(fd);
    return state;
}

// Creates every missing folder of `path` with mode 0700.
bool makePrivateFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).path();
    if (parent != path && !makePrivateFolder(parent))
        return false;
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST;
}

// Writes a new key beside the key file and moves it into place. With `replace` false an
// existing key file wins (another copy of the program may just have made one).
bool writeNewKey(const QString& fileName, bool replace)
{
    if (!makePrivateFolder(QFileInfo(fileName).path()))
        return false;
    SecretBytes key;
    key.bytes().resize(DataProtection::kKeySize);
    if (RAND_bytes(bytes(key.bytes()), DataProtection::kKeySize) != 1)
        return false;
    QByteArray temp = QFile::encodeName(fileName + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 &&
              ::write(fd, key.bytes().constData(), size_t(key.bytes().size())) == key.bytes().size() &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    const QByteArray target = QFile::encodeName(fileName);
    if (ok && replace)
        ok = ::rename(temp.constData(), target.constData()) == 0;
    else if (ok && ::link(temp.constData(), target.constData()) != 0 && errno != EEXIST)
        ok = ::rename(temp.constData(), target.constData()) == 0; // a file system without hard links
    ::unlink(temp.constData());
    return ok;
}

void loadOrCreateKey(SecretBytes& key)
{
    const QString fileName = DataProtection::KeyFileName();
    const KeyState state = readKey(fileName, key);
    // A key file of the wrong size opens nothing any more; a fresh key takes its place.
    // One that exists but cannot be read is left alone: it may still be good.
    if (state == KeyState::Valid || state == KeyState::Unreadable)
        return;
    if (writeNewKey(fileName, state == KeyState::WrongSize))
        readKey(fileName, key);
}

} // namespace

QString DataProtection::KeyFileName()
{
    return UserFolders::ConfigHome() + QStringLiteral("/Pinvault/protection.key");
}

QByteArray DataProtection::Protect(const QByteArray& plain)
{
    SecretBytes key;
    loadOrCreateKey(key);
    if (!key.valid())
        return QByteArray();
    QByteArray blob(kOverhead + plain.size(), '\0');
    blob[0] = kVersion;
    if (RAND_bytes(bytes(blob) + 1, kNonceSize) != 1)
        return QByteArray();
    CipherContext c;
    int len = 0;
    int total = 0;
    unsigned char* out = bytes(blob) + kHeaderSize;
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytes(blob) + 1) != 1 ||
        EVP_EncryptUpdate(c.ctx, nullptr, &len, bytes(blob), 1) != 1 ||
        EVP_EncryptUpdate(c.ctx, out, &len, bytes(plain), int(plain.size())) != 1)
        return QByteArray();
    total = len;
    if (EVP_EncryptFinal_ex(c.ctx, out + total, &len) != 1)
        return QByteArray();
    total += len;
    if (total != plain.size() || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out + total) != 1)
        return QByteArray();
    return blob;
}

std::optional<QByteArray> DataProtection::Unprotect(const QByteArray& blob)
{
    if (blob.size() < kOverhead || blob[0] != kVersion)
        return std::nullopt;
    SecretBytes key;
    if (readKey(KeyFileName(), key) != KeyState::Valid)
        return std::nullopt;
    const int cipherSize = int(blob.size() - kOverhead);
    QByteArray plain(cipherSize, '\0');
    QByteArray tag = blob.right(kTagSize);
    CipherContext c;
    int len = 0;
    int total = 0;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytes(blob) + 1) != 1 ||
        EVP_DecryptUpdate(c.ctx, nullptr, &len, bytes(blob), 1) != 1 ||
        EVP_DecryptUpdate(c.ctx, bytes(plain), &len, bytes(blob) + kHeaderSize, cipherSize) != 1)
        return std::nullopt;
    total = len;
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, bytes(plain) + total, &len) != 1) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    return plain;
}
