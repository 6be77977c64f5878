#include "platform/DesktopEntry.h"

#include <QFile>

namespace {

// Removes field codes from one argument; "%%" stands for a literal '%'.
QString dropFieldCodes(const QString& arg)
{
    QString out;
    for (qsizetype i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%') {
            out += arg[i];
        } else if (i + 1 < arg.size()) {
            if (arg[i + 1] == '%')
                out += '%';
            ++i;
        }
    }
    return out;
}

bool isFieldCode(const QString& arg)
{
    return arg.size() == 2 && arg[0] == '%' && arg[1] != '%';
}

} // namespace

DesktopEntry::DesktopEntry(const QString& fileName, const QString& group)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    bool inGroup = false;
    for (QString line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith('#'))
            continue;
        if (t.startsWith('[')) {
            inGroup = t == '[' + group + ']';
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inGroup || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first occurrence of a key counts.
        if (!fValues.contains(key))
            fValues.insert(key, UnescapeValue(line.mid(eq + 1).trimmed()));
    }
}

int DesktopEntry::IntValue(const QString& key, int def) const
{
    bool ok = false;
    const int v = Value(key).trimmed().toInt(&ok);
    return ok ? v : def;
}

QStringList DesktopEntry::Groups(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList groups;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']'))
            groups.append(t.mid(1, t.size() - 2));
    }
    return groups;
}

bool DesktopEntry::BoolValue(const QString& key, bool def) const
{
    const QString v = Value(key);
    if (v == QStringLiteral("true"))
        return true;
    if (v == QStringLiteral("false"))
        return false;
    return def;
}

QString DesktopEntry::EscapeValue(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == ' ' && i == 0)
            out += QStringLiteral("\\s"); // a leading blank would be trimmed away
        else
            out += c;
    }
    return out;
}

QString DesktopEntry::UnescapeValue(const QString& raw)
{
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const QChar n = raw[++i];
        if (n == 's')
            out += ' ';
        else if (n == 'n')
            out += '\n';
        else if (n == 't')
            out += '\t';
        else if (n == 'r')
            out += '\r';
        else if (n == '\\')
            out += '\\';
        else
            out += QStringLiteral("\\") + n; // unknown escapes stay as they are
    }
    return out;
}

QString DesktopEntry::BuildExec(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& arg : arguments) {
        QString q = QStringLiteral("\"");
        for (const QChar c : arg) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                q += '\\';
            q += c;
            if (c == '%')
                q += '%';
        }
        q += '"';
        quoted << q;
    }
    return quoted.join(' ');
}

std::optional<QStringList> DesktopEntry::SplitExec(const QString& exec)
{
    QStringList args;
    QString word;
    bool inWord = false;
    const auto finish = [&] {
        // A lone field code stands for file names or links the caller would pass: dropped.
        if (inWord && !isFieldCode(word))
            args << dropFieldCodes(word);
        word.clear();
        inWord = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            finish();
            continue;
        }
        inWord = true;
        if (c != '"') {
            word += c;
            continue;
        }
        // Inside quotes a backslash protects ", `, $ and itself.
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1]))
                ++i;
            word += exec[i];
        }
        if (i >= exec.size())
            return std::nullopt;
    }
    finish();
    if (args.isEmpty() || args.first().isEmpty())
        return std::nullopt;
    return args;
}
