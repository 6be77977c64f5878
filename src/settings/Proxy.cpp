/*
 * Reads and writes proxy settings as keys of one INI section and manages the global Proxy object
 * that gives access to them. Proxy is null until CreateProxy runs and again after FreeProxy. Plain
 * values go straight through the TIniFile calls, while a password passes through TDataProtection
 * and Base64 on its way into the file and back through the same steps in GetPass.
 */
#include "settings/Proxy.h"

#include "common/Globals.h"
#include "platform/DataProtection.h"

TMyProxy* Proxy = nullptr;

namespace {

const QString kSection = QStringLiteral("OPTIONS");
const QString kUseProxy = QStringLiteral("UseProxy");
const QString kHost = QStringLiteral("Host");
const QString kPort = QStringLiteral("Port");
const QString kUser = QStringLiteral("User");
const QString kPass = QStringLiteral("Pass");

std::optional<QByteArray> strictBase64(const QString& text)
{
    // The bytes are encoded again and compared, so only the exact standard spelling passes: "YQ"
    // is refused because its encoding is "YQ==". A clear password such as "abcd" is valid Base64
    // too, which is why GetPass also asks hasProtectedForm.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || text.isEmpty() || decoded.decoded.toBase64() != text.toLatin1())
        return std::nullopt;
    return decoded.decoded;
}

// What TDataProtection makes: version byte, nonce, cipher text, tag.
bool hasProtectedForm(const QByteArray& blob)
{
    // The size is tested first, which keeps at(0) within the blob.
    return blob.size() >= 1 + TDataProtection::kNonceSize + TDataProtection::kTagSize &&
           blob.at(0) == TDataProtection::kVersion;
}

} // namespace

TMyProxy::TMyProxy(const QString& fileName) : TIniFile(fileName) {}

bool TMyProxy::GetUseProxy() const
{
    return ReadBool(kSection, kUseProxy, false);
}

void TMyProxy::SetUseProxy(bool value)
{
    WriteBool(kSection, kUseProxy, value);
}

QString TMyProxy::GetHost() const
{
    return ReadString(kSection, kHost, QString());
}

void TMyProxy::SetHost(const QString& value)
{
    WriteString(kSection, kHost, value);
}

QString TMyProxy::GetPort() const
{
    // One character outside 0 to 9 discards the whole text: "8080" is returned, "80a" and "-1"
    // give an empty string. The range of the number is not checked.
    const QString port = ReadString(kSection, kPort, QString());
    for (const QChar c : port)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    return port;
}

void TMyProxy::SetPort(const QString& value)
{
    WriteString(kSection, kPort, value);
}

QString TMyProxy::GetUser() const
{
    return ReadString(kSection, kUser, QString());
}

void TMyProxy::SetUser(const QString& value)
{
    WriteString(kSection, kUser, value);
}

QString TMyProxy::GetPass() const
{
    const QString stored = ReadString(kSection, kPass, QString());
    if (stored.isEmpty())
        return QString();
    const std::optional<QByteArray> blob = strictBase64(stored);
    if (!blob || !hasProtectedForm(*blob))
        return stored; // written before passwords were protected
    // A blob that has the protected form but does not open gives an empty password, not the stored
    // text.
    const std::optional<QByteArray> plain = TDataProtection::Unprotect(*blob);
    return plain ? QString::fromUtf8(*plain) : QString();
}

bool TMyProxy::SetPass(const QString& value)
{
    if (value.isEmpty())
        return WriteString(kSection, kPass, QString());
    const QByteArray blob = TDataProtection::Protect(value.toUtf8());
    // An empty result means that protection failed. The old password is cleared as well, and false
    // tells the caller that the new one was not stored.
    if (blob.isEmpty()) {
        WriteString(kSection, kPass, QString());
        return false;
    }
    return WriteString(kSection, kPass, QString::fromLatin1(blob.toBase64()));
}

void CreateProxy()
{
    // Deleting null does nothing, so the first call needs no test. A later call replaces the
    // object, and pointers copied from Proxy before it must not be used any more.
    delete Proxy;
    Proxy = new TMyProxy(ProgramDirectory + QStringLiteral("Proxy.ini"));
}

void FreeProxy()
{
    delete Proxy;
    Proxy = nullptr;
}
