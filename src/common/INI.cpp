/*
 * Reads and edits INI files as a list of lines. An IniFile keeps only the file name: each call
 * loads and parses the file again, and a change writes the whole file back. Since a line keeps its
 * raw text, comments, blank lines and unparsed rows survive an edit elsewhere. The typed readers
 * and writers go through ReadString and WriteString, and names are compared without regard to
 * letter case.
 */
#include "common/INI.h"

#include "common/TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace {

// parseLine sets either the section or the key, or neither for a blank line, a comment or a row it
// cannot split. Saving uses `text` alone, so a changed value must be put there too.
struct Line
{
    QString text;    // the line as it stands in the file
    QString section; // set on a section header
    QString key;     // set on a key line
    QString value;
};

struct Document
{
    QList<Line> lines;
};

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Line parseLine(const QString& raw)
{
    Line line{raw, {}, {}, {}};
    const QString t = raw.trimmed();
    if (t.startsWith('[')) {
        const int close = t.indexOf(']');
        // A missing "]" is tolerated: "[Main" and "[Main] x" both name the section "Main".
        line.section = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
        if (line.section.isEmpty())
            line.section = QStringLiteral(" "); // keeps "[]" a header that matches nothing
        return line;
    }
    if (t.isEmpty() || t.startsWith(';'))
        return line;
    // The first "=" splits the row, so "a=b=c" has the key "a" and the value "b=c". A row starting
    // with "=" has no key and is kept as text only.
    const int eq = t.indexOf('=');
    if (eq <= 0)
        return line;
    line.key = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    // A value enclosed in one pair of double quotes is read without them.
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    line.value = v;
    return line;
}

Document load(const QString& fileName)
{
    Document doc;
    QFile f(fileName);
    // A file that does not exist yet reads as an empty document, so readers return their defaults
    // and a first write creates it.
    if (!f.open(QIODevice::ReadOnly))
        return doc;
    const QString text = DecodeTextFile(f.readAll());
    const QStringList rows = text.split('\n');
    for (int i = 0; i < rows.size(); ++i) {
        QString r = rows[i];
        if (r.endsWith('\r'))
            r.chop(1);
        // A final line break leaves an empty last row after the split. Keeping it would add a
        // blank line to the file at each save.
        if (i == rows.size() - 1 && r.isEmpty())
            break;
        doc.lines << parseLine(r);
    }
    return doc;
}

bool save(const QString& fileName, const Document& doc)
{
    // QSaveFile writes to a temporary file and replaces the old one only in commit(), which also
    // reports an earlier write error. A failed save leaves the old file in place.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Line& l : doc.lines) {
        out += l.text.toUtf8();
        out += "\r\n";
    }
    f.write(out);
    return f.commit();
}

// Index range [begin, end) of the lines of `section` (header included), or begin = -1.
std::pair<int, int> findSection(const Document& doc, const QString& section)
{
    for (int i = 0; i < doc.lines.size(); ++i) {
        if (!doc.lines[i].section.isEmpty() && sameName(doc.lines[i].section, section)) {
            // The section runs to the next header, even a nameless "[]". When a name heads two
            // sections, only the first is found.
            int end = i + 1;
            while (end < doc.lines.size() && doc.lines[end].section.isEmpty())
                ++end;
            return {i, end};
        }
    }
    return {-1, -1};
}

int findKey(const Document& doc, std::pair<int, int> range, const QString& key)
{
    // The search starts after the header, and the first of several equal keys wins.
    for (int i = range.first + 1; i < range.second; ++i)
        if (!doc.lines[i].key.isEmpty() && sameName(doc.lines[i].key, key))
            return i;
    return -1;
}

} // namespace

IniFile::IniFile(const QString& fileName) : fFileName(fileName) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Document doc = load(fFileName);
    const auto range = findSection(doc, section);
    if (range.first < 0)
        return def;
    const int k = findKey(doc, range, key);
    // A key that is present with an empty value gives the empty text, not the default.
    return k < 0 ? def : doc.lines[k].value;
}

// Accepts a sign, then a "0x" or "$" prefix for hexadecimal, then the digits: "-$10" gives -16.
// Empty, malformed or too large text gives 0 with `ok` false.
int IniFile::ParseInteger(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        negative = t.startsWith('-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    } else if (t.startsWith('$')) {
        base = 16;
        t = t.mid(1);
    }
    bool good = !t.isEmpty();
    qint64 v = good ? t.toLongLong(&good, base) : 0;
    if (good && base == 16 && v > 0xFFFFFFFFLL)
        good = false;
    // The digits are checked without their sign, so a negative number may be one larger:
    // 2147483648 is valid only as -2147483648.
    if (good && base == 10 && (v > 2147483647LL + (negative ? 1 : 0)))
        good = false;
    if (ok)
        *ok = good;
    if (!good)
        return 0;
    // Hexadecimal text names the 32 bits of the value, as 0xFF000008 does for a colour.
    const qint64 signedValue = negative ? -v : v;
    // The detour through 32 unsigned bits turns 0xFF000008 into -16777208.
    return static_cast<int>(static_cast<quint32>(signedValue));
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    bool ok = false;
    // The empty default cannot be parsed, so a missing key and a malformed value both end in
    // `def`.
    const int v = ParseInteger(ReadString(section, key, QString()), &ok);
    return ok ? v : def;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Only numbers count: 2 is true, while the word "true" does not parse and gives the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Document doc = load(fFileName);
    const Line keyLine{key + '=' + value, {}, key, value};
    auto range = findSection(doc, section);
    if (range.first < 0) {
        // A new section is set off by a blank line, unless the file is empty or already ends in
        // one.
        if (!doc.lines.isEmpty() && !doc.lines.last().text.trimmed().isEmpty())
            doc.lines << Line{};
        doc.lines << parseLine('[' + section + ']') << keyLine;
    } else {
        const int k = findKey(doc, range, key);
        if (k >= 0) {
            // The key keeps the spelling it has in the file, but the row is rebuilt: writing 7
            // over "Width = 5" gives "Width=7".
            doc.lines[k] = Line{doc.lines[k].key + '=' + value, {}, doc.lines[k].key, value};
        } else {
            // After the last non-blank line of the section.
            int at = range.second;
            // With the header at 4, a key at 5 and blanks at 6 and 7, `at` goes from 8 to 6, so
            // the new key joins the others and the blanks still separate the sections. The bound
            // keeps it below the header.
            while (at > range.first + 1 && doc.lines[at - 1].text.trimmed().isEmpty())
                --at;
            doc.lines.insert(at, keyLine);
        }
    }
    return save(fFileName, doc);
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString& section) const
{
    return findSection(load(fFileName), section).first >= 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    const Document doc = load(fFileName);
    const auto range = findSection(doc, section);
    return range.first >= 0 && findKey(doc, range, key) >= 0;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    // A "[]" header carries the blank name from parseLine and is left out; a name that heads two
    // sections is listed twice.
    for (const Line& l : load(fFileName).lines)
        if (!l.section.isEmpty() && l.section != QStringLiteral(" "))
            names << l.section;
    return names;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    for (const auto& kv : ReadSectionValues(section))
        keys << kv.first;
    return keys;
}

// Keeps file order and repeated keys, whereas ReadString sees only the first of them.
QList<QPair<QString, QString>> IniFile::ReadSectionValues(const QString& section) const
{
    QList<QPair<QString, QString>> values;
    const Document doc = load(fFileName);
    const auto range = findSection(doc, section);
    for (int i = range.first + 1; range.first >= 0 && i < range.second; ++i)
        if (!doc.lines[i].key.isEmpty())
            values.append({doc.lines[i].key, doc.lines[i].value});
    return values;
}

bool IniFile::EraseSection(const QString& section)
{
    Document doc = load(fFileName);
    const auto range = findSection(doc, section);
    // A section that is not there counts as erased, and the file is not written.
    if (range.first < 0)
        return true;
    // Comments and blank lines up to the next header go with the section.
    doc.lines.remove(range.first, range.second - range.first);
    return save(fFileName, doc);
}

bool IniFile::DeleteKey(const QString& section, const QString& key)
{
    Document doc = load(fFileName);
    const auto range = findSection(doc, section);
    const int k = range.first < 0 ? -1 : findKey(doc, range, key);
    if (k < 0)
        return true;
    // Only the first row with this key goes; a later duplicate in the section is then the one that
    // is read.
    doc.lines.removeAt(k);
    return save(fFileName, doc);
}
