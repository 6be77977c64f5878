/*
 * Finds the version of an installed browser from what lies beside its executable, without starting
 * it. BrowserVersion asks three sources in a fixed order and the first non-empty answer wins; an
 * empty string means that no version was found. Text read from files must look like a version
 * before it is accepted.
 */
#include "platform/ExecutableVersion.h"

#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>

namespace {

// "115.6.0esr", "120.0.6099.71", "3.0b2": digits first, nothing that could be prose.
bool looksLikeVersion(const QString& text)
{
    static const QRegularExpression version(QStringLiteral("^\\d+(\\.\\d+)*[0-9A-Za-z.+-]*$"));
    return text.size() <= 64 && version.match(text).hasMatch();
}

} // namespace

QString ExecutableVersion::ProgramVersion()
{
    return QStringLiteral(PINVAULT_VERSION);
}

QString ExecutableVersion::BrowserVersion(const QString& executablePath)
{
    if (executablePath.isEmpty())
        return QString();
    // Launchers are often links, and the version files lie beside the real program. A missing file
    // resolves to an empty path and is turned away below.
    const QFileInfo real(QFileInfo(executablePath).canonicalFilePath());
    if (!real.exists() || !real.isFile())
        return QString();
    const QString folder = real.path();
    for (const auto& read : {&FromApplicationIni, &FromVersionFile, &FromNumberedFolder}) {
        const QString v = read(folder);
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

QString ExecutableVersion::FromApplicationIni(const QString& folder)
{
    const QString file = folder + QStringLiteral("/application.ini");
    if (!QFileInfo(file).isFile())
        return QString();
    const QString v = DesktopEntry(file, QStringLiteral("App")).Value(QStringLiteral("Version")).trimmed();
    return looksLikeVersion(v) ? v : QString();
}

QString ExecutableVersion::FromFile(const QString& file)
{
    QFile f(file);
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly))
        return QString();
    // Only the first line within the first 256 bytes counts, however large the file is.
    const QString v = QString::fromUtf8(f.read(256)).section('\n', 0, 0).trimmed();
    return looksLikeVersion(v) ? v : QString();
}

QString ExecutableVersion::FromVersionFile(const QString& folder)
{
    return FromFile(folder + QStringLiteral("/version"));
}

QString ExecutableVersion::FromNumberedFolder(const QString& folder)
{
    // Two to four numeric parts: "120.0.6099.71" fits, a plain "120" does not.
    static const QRegularExpression numbered(QStringLiteral("^\\d+(\\.\\d+){1,3}$"));
    QString best;
    QVersionNumber bestNumber;
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!numbered.match(name).hasMatch())
            continue;
        // Compared part by part as numbers: 100.0 beats 99.0, which comparing as text would
        // reverse.
        const QVersionNumber number = QVersionNumber::fromString(name);
        if (best.isEmpty() || number > bestNumber) {
            best = name;
            bestNumber = number;
        }
    }
    return best;
}
