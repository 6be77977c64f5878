/*
 * Maps each proxy setting to a key of the OPTIONS section through the IniFile base class. Most
 * accessors pass the value on unchanged; GetPort filters what it reads, and the password pair
 * converts. SetPass turns the text into UTF-8, protects it and stores it as Base64, and GetPass
 * undoes these steps in reverse order, so a change to one of the two needs the matching change in
 * the other.
 */
#include "settings/ProxySettings.h"

#include "common/Globals.h"
#include "platform/DataProtection.h"


namespace {

const QString kSection = QStringLiteral("OPTIONS");
const QString kUseProxy = QStringLiteral("UseProxy");
const QString kHost = QStringLiteral("Host");
const QString kPort = QStringLiteral("Port");
const QString kUser = QStringLiteral("User");
const QString kPass = QStringLiteral("Pass");

// Returns the decoded bytes only if encoding them gives back exactly the same text. Characters
// outside Latin-1 turn into "?" in toLatin1, which is not a Base64 character, so such a text is
// refused. Empty text is refused explicitly, since it would pass the comparison.
std::optional<QByteArray> strictBase64(const QString& text)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty() || decoded.decoded.toBase64() != text.toLatin1())
        return std::nullopt;
    return decoded.decoded;
}

// What DataProtection makes: version byte, nonce, cipher text, tag.
bool hasProtectedForm(const QByteArray& blob)
{
    // The smallest accepted blob has an empty cipher text; anything shorter is refused before its
    // first byte is read.
    return blob.size() >= 1 + DataProtection::kNonceSize + DataProtection::kTagSize &&
           blob.at(0) == DataProtection::kVersion;
}

} // namespace

ProxySettings::ProxySettings(const QString& fileName) : IniFile(fileName) {}

bool ProxySettings::GetUseProxy() const
{
    return ReadBool(kSection, kUseProxy, false);
}

void ProxySettings::SetUseProxy(bool value)
{
    WriteBool(kSection, kUseProxy, value);
}

QString ProxySettings::GetHost() const
{
    return ReadString(kSection, kHost, QString());
}

void ProxySettings::SetHost(const QString& value)
{
    WriteString(kSection, kHost, value);
}

QString ProxySettings::GetPort() const
{
    const QString port = ReadString(kSection, kPort, QString());
    // An empty text skips the loop and comes back empty, so a caller cannot tell a missing port
    // from one with other characters in it.
    for (const QChar c : port)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    return port;
}

void ProxySettings::SetPort(const QString& value)
{
    WriteString(kSection, kPort, value);
}

QString ProxySettings::GetUser() const
{
    return ReadString(kSection, kUser, QString());
}

void ProxySettings::SetUser(const QString& value)
{
    WriteString(kSection, kUser, value);
}

QString ProxySettings::GetPass() const
{
    const QString stored = ReadString(kSection, kPass, QString());
    if (stored.isEmpty())
        return QString();
    const std::optional<QByteArray> blob = strictBase64(stored);
    if (!blob || !hasProtectedForm(*blob))
        return stored; // written before passwords were protected
    // From here on the stored text is no longer a candidate for the password: if Unprotect gives
    // nothing, the result is empty.
    const std::optional<QByteArray> plain = DataProtection::Unprotect(*blob);
    return plain ? QString::fromUtf8(*plain) : QString();
}

bool ProxySettings::SetPass(const QString& value)
{
    // An empty password is stored as an empty key without being protected, which GetPass
    // recognizes before it tries to decode.
    if (value.isEmpty())
        return WriteString(kSection, kPass, QString());
    const QByteArray blob = DataProtection::Protect(value.toUtf8());
    // The key is emptied so that no earlier password stays in force after a failed change. The
    // result is false even if this write succeeds.
    if (blob.isEmpty()) {
        WriteString(kSection, kPass, QString());
        return false;
    }
    return WriteString(kSection, kPass, QString::fromLatin1(blob.toBase64()));
}
