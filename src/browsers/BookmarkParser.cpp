/*
 * Turns the bytes of an HTML bookmark export into a tree of folders, links and separators. The
 * bytes are first decoded to one string, which a tokenizer cuts into the few tags that matter and,
 * on request, the text between them. ParseBookMarkBytes drives the tokenizer and keeps a current
 * item, a text mode and a flag for a list just opened; from these it decides where the next entry
 * hangs and what a text belongs to. Tree items refer to each other by index. Reading from disk
 * only adds size and error checks before the same path.
 */
#include "browsers/BookmarkParser.h"

#include "common/TextCodec.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace {

// The tags the state machine acts on; every other tag is skipped.
enum class TTag
{
    Other,
    A,
    BR,
    DD,
    DT,
    H3,
    HR,
    DL
};

struct Attribute
{
    QString Name;
    QString Value;
};

// One token is reused for the whole run, so only the fields that fit its Type count. Text may
// still hold an earlier piece when a tag is reported, and Attributes are filled for A and H3 start
// tags alone.
struct Token
{
    enum Kind
    {
        TextPiece,
        StartTag,
        EndTag,
        // Has two uses: Next reports it at the end of the input, and readMarkup leaves it to say
        // that the markup was passed over.
        End
    };
    Kind Type = End;
    TTag Tag = TTag::Other;
    QString Text;
    std::vector<Attribute> Attributes;
};

// The lookup is case-sensitive because case tells characters apart: "Auml" is 0xC4 and "auml" is
// 0xE4. The table is built once, on the first call.
const QHash<QString, char32_t>& namedEntities()
{
    static const QHash<QString, char32_t> table = {
        {QStringLiteral("amp"), U'&'},      {QStringLiteral("lt"), U'<'},
        {QStringLiteral("gt"), U'>'},       {QStringLiteral("quot"), U'"'},
        {QStringLiteral("apos"), U'\''},    {QStringLiteral("nbsp"), 0xA0},
        {QStringLiteral("iexcl"), 0xA1},    {QStringLiteral("cent"), 0xA2},
        {QStringLiteral("pound"), 0xA3},    {QStringLiteral("curren"), 0xA4},
        {QStringLiteral("yen"), 0xA5},      {QStringLiteral("brvbar"), 0xA6},
        {QStringLiteral("sect"), 0xA7},     {QStringLiteral("uml"), 0xA8},
        {QStringLiteral("copy"), 0xA9},     {QStringLiteral("ordf"), 0xAA},
        {QStringLiteral("laquo"), 0xAB},    {QStringLiteral("not"), 0xAC},
        {QStringLiteral("shy"), 0xAD},      {QStringLiteral("reg"), 0xAE},
        {QStringLiteral("macr"), 0xAF},     {QStringLiteral("deg"), 0xB0},
        {QStringLiteral("plusmn"), 0xB1},   {QStringLiteral("sup2"), 0xB2},
        {QStringLiteral("sup3"), 0xB3},     {QStringLiteral("acute"), 0xB4},
        {QStringLiteral("micro"), 0xB5},    {QStringLiteral("para"), 0xB6},
        {QStringLiteral("middot"), 0xB7},   {QStringLiteral("cedil"), 0xB8},
        {QStringLiteral("sup1"), 0xB9},     {QStringLiteral("ordm"), 0xBA},
        {QStringLiteral("raquo"), 0xBB},    {QStringLiteral("frac14"), 0xBC},
        {QStringLiteral("frac12"), 0xBD},   {QStringLiteral("frac34"), 0xBE},
        {QStringLiteral("iquest"), 0xBF},   {QStringLiteral("Agrave"), 0xC0},
        {QStringLiteral("Aacute"), 0xC1},   {QStringLiteral("Acirc"), 0xC2},
        {QStringLiteral("Atilde"), 0xC3},   {QStringLiteral("Auml"), 0xC4},
        {QStringLiteral("Aring"), 0xC5},    {QStringLiteral("AElig"), 0xC6},
        {QStringLiteral("Ccedil"), 0xC7},   {QStringLiteral("Egrave"), 0xC8},
        {QStringLiteral("Eacute"), 0xC9},   {QStringLiteral("Ecirc"), 0xCA},
        {QStringLiteral("Euml"), 0xCB},     {QStringLiteral("Igrave"), 0xCC},
        {QStringLiteral("Iacute"), 0xCD},   {QStringLiteral("Icirc"), 0xCE},
        {QStringLiteral("Iuml"), 0xCF},     {QStringLiteral("ETH"), 0xD0},
        {QStringLiteral("Ntilde"), 0xD1},   {QStringLiteral("Ograve"), 0xD2},
        {QStringLiteral("Oacute"), 0xD3},   {QStringLiteral("Ocirc"), 0xD4},
        {QStringLiteral("Otilde"), 0xD5},   {QStringLiteral("Ouml"), 0xD6},
        {QStringLiteral("times"), 0xD7},    {QStringLiteral("Oslash"), 0xD8},
        {QStringLiteral("Ugrave"), 0xD9},   {QStringLiteral("Uacute"), 0xDA},
        {QStringLiteral("Ucirc"), 0xDB},    {QStringLiteral("Uuml"), 0xDC},
        {QStringLiteral("Yacute"), 0xDD},   {QStringLiteral("THORN"), 0xDE},
        {QStringLiteral("szlig"), 0xDF},    {QStringLiteral("agrave"), 0xE0},
        {QStringLiteral("aacute"), 0xE1},   {QStringLiteral("acirc"), 0xE2},
        {QStringLiteral("atilde"), 0xE3},   {QStringLiteral("auml"), 0xE4},
        {QStringLiteral("aring"), 0xE5},    {QStringLiteral("aelig"), 0xE6},
        {QStringLiteral("ccedil"), 0xE7},   {QStringLiteral("egrave"), 0xE8},
        {QStringLiteral("eacute"), 0xE9},   {QStringLiteral("ecirc"), 0xEA},
        {QStringLiteral("euml"), 0xEB},     {QStringLiteral("igrave"), 0xEC},
        {QStringLiteral("iacute"), 0xED},   {QStringLiteral("icirc"), 0xEE},
        {QStringLiteral("iuml"), 0xEF},     {QStringLiteral("eth"), 0xF0},
        {QStringLiteral("ntilde"), 0xF1},   {QStringLiteral("ograve"), 0xF2},
        {QStringLiteral("oacute"), 0xF3},   {QStringLiteral("ocirc"), 0xF4},
        {QStringLiteral("otilde"), 0xF5},   {QStringLiteral("ouml"), 0xF6},
        {QStringLiteral("divide"), 0xF7},   {QStringLiteral("oslash"), 0xF8},
        {QStringLiteral("ugrave"), 0xF9},   {QStringLiteral("uacute"), 0xFA},
        {QStringLiteral("ucirc"), 0xFB},    {QStringLiteral("uuml"), 0xFC},
        {QStringLiteral("yacute"), 0xFD},   {QStringLiteral("thorn"), 0xFE},
        {QStringLiteral("yuml"), 0xFF},     {QStringLiteral("ndash"), 0x2013},
        {QStringLiteral("mdash"), 0x2014},  {QStringLiteral("lsquo"), 0x2018},
        {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("sbquo"), 0x201A},
        {QStringLiteral("ldquo"), 0x201C},  {QStringLiteral("rdquo"), 0x201D},
        {QStringLiteral("bdquo"), 0x201E},  {QStringLiteral("bull"), 0x2022},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("euro"), 0x20AC},
        {QStringLiteral("trade"), 0x2122},  {QStringLiteral("larr"), 0x2190},
        {QStringLiteral("rarr"), 0x2192},   {QStringLiteral("OElig"), 0x152},
        {QStringLiteral("oelig"), 0x153},   {QStringLiteral("Scaron"), 0x160},
        {QStringLiteral("scaron"), 0x161},  {QStringLiteral("Yuml"), 0x178},
        {QStringLiteral("dagger"), 0x2020}, {QStringLiteral("Dagger"), 0x2021},
        {QStringLiteral("permil"), 0x2030},
    };
    return table;
}

// Digits must count or "h3" would be cut to "h". With ':' included, a name such as "dl:x" is read
// whole and is not mistaken for DL.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// The value of a digit in base 10 or 16, or -1.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // A letter in a decimal reference ends up here and so ends the number: "&#65b" gives "A"
    // followed by "b".
    return -1;
}

void appendCodePoint(QString& out, char32_t cp)
{
    // A reference to nothing, a surrogate or beyond Unicode stands for no character.
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    // A code point above 0xFFFF becomes two QChars, a surrogate pair, so the text may grow by more
    // than one unit.
    out += QString::fromUcs4(&cp, 1);
}

// The numeric reference at text[i] ('&' then '#'); false when there is none.
bool decodeNumeric(QStringView text, qsizetype& i, QString& out)
{
    // The caller has checked that '#' follows the '&'. Both i and out change only on success, so
    // after false the caller can still copy the '&' as plain text.
    qsizetype j = i + 2;
    const bool hex = j < text.size() && (text[j] == u'x' || text[j] == u'X');
    if (hex)
        ++j;
    const qsizetype digits = j;
    char32_t cp = 0;
    // For "&#x41;" the value goes from 0 to 4, then to 4 * 16 + 1 = 65, which is "A".
    for (; j < text.size(); ++j) {
        const int d = digitValue(text[j], hex ? 16 : 10);
        if (d < 0)
            break;
        // Clamped so that a run of digits cannot overflow; it ends as no character.
        cp = std::min<char32_t>(cp * (hex ? 16 : 10) + char32_t(d), 0x110000);
    }
    // "&#;" and "&#x;" have no digits and stay as written.
    if (j == digits)
        return false;
    appendCodePoint(out, cp);
    // The semicolon is optional here: it is swallowed when present, and any other character after
    // the digits stays in the text.
    i = (j < text.size() && text[j] == u';') ? j + 1 : j;
    return true;
}

// Resolves the character and entity references of a text; unknown ones stay as written.
QString decodeReferences(QStringView text)
{
    // Text without '&' is the usual case and is returned without the character loop.
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    out += text.left(amp);
    qsizetype i = amp;
    while (i < text.size()) {
        if (text[i] != u'&') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'#' && decodeNumeric(text, i, out))
            continue;
        // Names are scanned for at most ten characters, more than the longest name in the table
        // needs.
        qsizetype j = i + 1;
        while (j < text.size() && j - i <= 10 && text[j].isLetterOrNumber())
            ++j;
        if (j < text.size() && text[j] == u';') {
            const auto found = namedEntities().constFind(text.mid(i + 1, j - i - 1).toString());
            if (found != namedEntities().constEnd()) {
                appendCodePoint(out, *found);
                // Going on behind the semicolon means that the result is not decoded again:
                // "&amp;lt;" becomes "&lt;" and not "<".
                i = j + 1;
                continue;
            }
        }
        // Only the '&' itself is copied; what follows is looked at afresh, so "&&lt;" still gives
        // "&<".
        out += text[i++];
    }
    return out;
}

TTag tagOf(QStringView name)
{
    static const QHash<QString, TTag> tags = {
        {QStringLiteral("a"), TTag::A},   {QStringLiteral("br"), TTag::BR}, {QStringLiteral("dd"), TTag::DD},
        {QStringLiteral("dt"), TTag::DT}, {QStringLiteral("h3"), TTag::H3}, {QStringLiteral("hr"), TTag::HR},
        {QStringLiteral("dl"), TTag::DL}};
    // The known names have at most two letters, so longer ones are turned away without building a
    // string for the lookup.
    if (name.size() > 2)
        return TTag::Other;
    return tags.value(name.toString().toLower(), TTag::Other);
}

// Cuts the text of a file into the pieces the state machine reads. It works in one pass
// without going back, so every input ends in time linear in its length, however broken.
class Tokenizer
{
public:
    explicit Tokenizer(const QString& text) : fText(text) {}

    // Text pieces are decoded only while asked for: most text is skipped.
    void SetReportText(bool on) { fReportText = on; }

    // Reads on until there is something to report. Every round moves the place forward, through
    // readMarkup or, where that finds no markup, through readText. Once the end is reached,
    // further calls keep reporting End.
    void Next(Token& token)
    {
        const qsizetype size = fText.size();
        while (fPos < size) {
            if (fText[fPos] != u'<' || !readMarkup(token)) {
                if (readText(token))
                    return;
                continue;
            }
            if (token.Type != Token::End)
                return;
        }
        token.Type = Token::End;
    }

private:
    // Text up to the next '<' after the current place; true when it is reported.
    bool readText(Token& token)
    {
        // The search starts one character on, because the current one may be a '<' that opened no
        // markup. That '<' then belongs to the piece, and the place is sure to advance.
        qsizetype end = fText.indexOf(u'<', fPos + 1);
        if (end < 0)
            end = fText.size();
        const QStringView piece = QStringView(fText).mid(fPos, end - fPos);
        // The place moves before the report flag is checked, so unwanted text is passed over as
        // well.
        fPos = end;
        if (!fReportText)
            return false;
        token.Type = Token::TextPiece;
        token.Text = decodeReferences(piece);
        return true;
    }

    // Without the terminator the rest of the file is skipped, so an unclosed comment swallows
    // everything after it.
    void skipPast(QStringView terminator)
    {
        const qsizetype end = fText.indexOf(terminator, fPos);
        fPos = end < 0 ? fText.size() : end + terminator.size();
    }

    // Markup at '<': comments and declarations are skipped, tags read. False when the '<'
    // opens no markup and is text. Token type End means: skipped, read on.
    bool readMarkup(Token& token)
    {
        // Clears the type left from the previous token; otherwise Next would take a skipped tag or
        // comment for a new report.
        token.Type = Token::End;
        const QStringView rest = QStringView(fText).mid(fPos);
        // Comments are tested before other "<!" markup because they may contain '>' and end only
        // at "-->".
        if (rest.startsWith(u"<!--")) {
            fPos += 4;
            skipPast(u"-->");
            return true;
        }
        if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?')) {
            skipPast(u">");
            return true;
        }
        const bool endTag = rest.size() > 1 && rest[1] == u'/';
        const qsizetype nameStart = fPos + (endTag ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < fText.size() && isNameChar(fText[nameEnd]))
            ++nameEnd;
        // Cases such as "< b", "<3" or "</>" are no tags. The place has not moved yet, so readText
        // can take the '<' as text.
        if (nameEnd == nameStart || !fText[nameStart].isLetter())
            return false;
        const TTag tag = tagOf(QStringView(fText).mid(nameStart, nameEnd - nameStart));
        fPos = nameEnd;
        // DL is the one end tag that matters, as it closes a list. "</A>" and "</H3>" are read and
        // dropped.
        const bool wanted = endTag ? tag == TTag::DL : tag != TTag::Other;
        token.Attributes.clear();
        // Even an unwanted tag has its attributes walked, so that a '>' inside quotes, as in
        // alt="a>b", does not end it early. Passing null saves decoding and storing them.
        const bool closed =
            readAttributes(wanted && (tag == TTag::A || tag == TTag::H3) ? &token.Attributes : nullptr);
        // A tag the end of the file cut off is no entry.
        if (wanted && closed) {
            token.Type = endTag ? Token::EndTag : Token::StartTag;
            token.Tag = tag;
        }
        return true;
    }

    // Reads up to and past the '>' closing a tag; keeps the attributes when asked to.
    // False when the file ended first.
    bool readAttributes(std::vector<Attribute>* into)
    {
        const qsizetype size = fText.size();
        while (fPos < size) {
            const QChar c = fText[fPos];
            if (c == u'>') {
                ++fPos;
                return true;
            }
            // Skipping '/' lets "<BR/>" close like "<BR>".
            if (c.isSpace() || c == u'/') {
                ++fPos;
                continue;
            }
            const qsizetype nameStart = fPos;
            while (fPos < size && !fText[fPos].isSpace() && fText[fPos] != u'=' && fText[fPos] != u'>')
                ++fPos;
            if (fPos == nameStart)
                ++fPos; // a stray '=' names nothing
            const QStringView name = QStringView(fText).mid(nameStart, fPos - nameStart);
            // Spaces are allowed on both sides of '='. A name without '=' keeps an empty value, as
            // FOLDED does.
            skipSpaces();
            QStringView value;
            if (fPos < size && fText[fPos] == u'=') {
                ++fPos;
                skipSpaces();
                value = readValue();
            }
            // References are resolved after the value has been cut out, so a "&quot;" in it cannot
            // be taken for the closing quote.
            if (into)
                into->push_back({name.toString(), decodeReferences(value)});
        }
        return false;
    }

    void skipSpaces()
    {
        while (fPos < fText.size() && fText[fPos].isSpace())
            ++fPos;
    }

    // Returns a view into the text, with its references not yet decoded, and leaves the place
    // behind the closing quote.
    QStringView readValue()
    {
        const qsizetype size = fText.size();
        if (fPos < size && (fText[fPos] == u'"' || fText[fPos] == u'\'')) {
            const QChar quote = fText[fPos++];
            qsizetype end = fText.indexOf(quote, fPos);
            // An unclosed quote takes the rest of the file. readAttributes then finds no '>' and
            // answers false, so the tag is dropped.
            if (end < 0)
                end = size;
            const QStringView value = QStringView(fText).mid(fPos, end - fPos);
            fPos = std::min(end + 1, size);
            return value;
        }
        const qsizetype start = fPos;
        // A '/' does not end an unquoted value, so a path such as a/b/ is kept whole.
        while (fPos < size && !fText[fPos].isSpace() && fText[fPos] != u'>')
            ++fPos;
        return QStringView(fText).mid(start, fPos - start);
    }

    // Held by reference: the string must outlive the tokenizer and stay unchanged, since the place
    // and the views point into it.
    const QString& fText;
    qsizetype fPos = 0;
    // Off at the start, so text ahead of the first list is passed over undecoded.
    bool fReportText = false;
};

// Names match in any case and the first of several equal ones wins. A missing attribute gives an
// empty string, the same as one without a value.
QString attribute(const Token& token, QLatin1StringView name)
{
    for (const Attribute& a : token.Attributes)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return a.Value;
    return QString();
}

// Needed for flags such as FOLDED, whose empty value attribute() cannot tell from absence.
bool hasAttribute(const Token& token, QLatin1StringView name)
{
    for (const Attribute& a : token.Attributes)
        if (a.Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The charset a file declares near its start ("charset=..."), lower-cased, or empty.
QByteArray declaredCharset(const QByteArray& bytes)
{
    // Only the first 4096 bytes count, so a "charset=" further down, perhaps inside a bookmark's
    // address, is not taken for the declaration.
    const QByteArray head = bytes.left(4096).toLower();
    const qsizetype at = head.indexOf("charset=");
    if (at < 0)
        return QByteArray();
    // Steps over the eight characters of "charset=" and any opening quote, so charset="UTF-8" and
    // charset=UTF-8 both give "utf-8".
    qsizetype i = at + 8;
    while (i < head.size() && (head[i] == '"' || head[i] == '\'' || head[i] == ' '))
        ++i;
    const qsizetype start = i;
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // give for bytes above 0x7F.
    while (i < head.size() && (std::isalnum(static_cast<unsigned char>(head[i])) || head[i] == '-' ||
                               head[i] == '_' || head[i] == ':' || head[i] == '.'))
        ++i;
    return head.mid(start, i - start);
}

} // namespace

// A byte order mark outranks the declared charset, because it is part of the actual encoding while
// a declaration may be stale. DecodeTextFile takes the files that declare nothing usable.
QString DecodeBookmarkFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodeTextFile(bytes);
    const QByteArray charset = declaredCharset(bytes);
    if (charset == "utf-8" || charset == "utf8")
        return QString::fromUtf8(bytes);
    // The Latin-1 and ASCII names are read as Windows-1252 too. It differs from Latin-1 only in
    // 0x80 to 0x9F, where Latin-1 has control codes: byte 0x93, for example, becomes a curly
    // opening quote.
    if (charset == "windows-1252" || charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii")
        return DecodeWindows1252(bytes);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        // A charset name Qt does not know gives an invalid decoder, and the file goes on to the
        // fallback below.
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return DecodeTextFile(bytes);
}

// Every index handed out by Add is void after this.
void HtmlBookmarkTree::Clear()
{
    fItems.clear();
    fTopLevel.clear();
}

// The returned index stays the item's identity until Clear. A negative parent means top level; any
// other must be an index already returned. Adding a folder to an empty tree with parent -1 gives
// 0; adding a link with parent 0 then gives 1, and item 0 lists 1 as its child.
int HtmlBookmarkTree::Add(int parent, HtmlBookmark data)
{
    const int index = int(fItems.size());
    fItems.push_back({std::move(data), parent, {}});
    if (parent < 0)
        fTopLevel.push_back(index);
    else
        fItems[size_t(parent)].Children.push_back(index);
    return index;
}

// The tree and the error are cleared first, so after Unreadable the tree is empty and fError holds
// the reason.
BookmarkParser::TOutcome BookmarkParser::ParseBookMarkFile(const QString& FileName)
{
    fBookMarkTree.Clear();
    fError.clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fError = file.errorString();
        return TOutcome::Unreadable;
    }
    const QString tooLarge =
        QStringLiteral("it is larger than %1 MB, more than a bookmark file holds").arg(MaxFileSize >> 20);
    // Checked before reading, so that an oversized file is not loaded at all.
    if (file.size() > MaxFileSize) {
        fError = tooLarge;
        return TOutcome::Unreadable;
    }
    // One byte past the cap catches a file that grew meanwhile, or a device without a size.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    // Without this check, the part read before an error would be parsed as if it were the whole
    // file.
    if (file.error() != QFileDevice::NoError) {
        fError = file.errorString();
        return TOutcome::Unreadable;
    }
    if (bytes.size() > MaxFileSize) {
        fError = tooLarge;
        return TOutcome::Unreadable;
    }
    return ParseBookMarkBytes(bytes);
}

BookmarkParser::TOutcome BookmarkParser::ParseBookMarkBytes(const QByteArray& bytes)
{
    // Keeps fActive true for the length of the parse and resets it on every way out, the early
    // returns and exceptions included.
    struct TActive
    {
        bool& flag;
        explicit TActive(bool& f) : flag(f) { flag = true; }
        ~TActive() { flag = false; }
    } active(fActive);
    fBookMarkTree.Clear();
    // This string must live as long as the tokenizer, which only refers to it.
    const QString text = DecodeBookmarkFile(bytes);
    Tokenizer tokenizer(text);
    Token token;
    // Headings, and even links, ahead of the first DL are ignored.
    do
        tokenizer.Next(token);
    while (token.Type != Token::End && !(token.Type == Token::StartTag && token.Tag == TTag::DL));
    if (token.Type == Token::End)
        return TOutcome::NoList;

    TextMode mode = TextMode::tmNone;
    // An index into the tree; -1 means that no item has been added yet.
    int current = -1;
    bool addAsChild = true; // the first list has just begun
    // The current item is always the last of its siblings (everything after it went into
    // it), so adding "right after" it is adding at the end of its parent.
    auto add = [&](HtmlBookmark data) {
        // After a DL the entry goes into the current item, otherwise beside it. Take a list with
        // folder F, an inner list holding x, and then y: F gets parent -1 and index 0, the inner
        // DL sets the flag, x gets parent 0, the closing DL returns to F, and y gets parent -1
        // beside it.
        const int parent = addAsChild ? current : (current < 0 ? -1 : fBookMarkTree.Item(current).Parent);
        addAsChild = false;
        current = fBookMarkTree.Add(parent, std::move(data));
    };
    // Mode and tokenizer must change together: with the mode set alone, the text it waits for
    // would not be reported.
    auto textMode = [&](TextMode m) {
        mode = m;
        tokenizer.SetReportText(m != TextMode::tmNone);
    };
    for (tokenizer.Next(token); token.Type != Token::End; tokenizer.Next(token)) {
        if (token.Type == Token::TextPiece) {
            // Text ahead of the first entry has no item to belong to.
            if (current < 0)
                continue;
            HtmlBookmark& item = fBookMarkTree.Item(current).Data;
            if (mode == TextMode::tmName) {
                item.Name = token.Text.trimmed();
                // One piece completes the name; turning the mode off keeps the text behind the
                // closing tag out of it.
                textMode(TextMode::tmNone);
            } else if (mode == TextMode::tmDescription) {
                // Tags cut a description into several pieces, so they are appended. Each is
                // trimmed, and a BR supplies the break: "one<BR> two" becomes "one\r\ntwo".
                item.Description += token.Text.trimmed();
            }
            continue;
        }
        if (token.Type == Token::EndTag) {
            textMode(TextMode::tmNone);
            // If the flag is still set, the list that closes was empty and current is still its
            // owner, so there is no level to climb.
            if (!addAsChild) {
                // The current item is at top level, so this closes the outermost list and whatever
                // follows in the file is ignored.
                if (current < 0 || fBookMarkTree.Item(current).Parent < 0)
                    return TOutcome::Complete;
                current = fBookMarkTree.Item(current).Parent;
            }
            addAsChild = false;
            continue;
        }
        switch (token.Tag) {
        case TTag::A:
        case TTag::H3: {
            HtmlBookmark item;
            // The dates are kept as the text in the file; nothing here converts or checks them.
            item.AddDate = attribute(token, QLatin1StringView("ADD_DATE"));
            item.LastModified = attribute(token, QLatin1StringView("LAST_MODIFIED"));
            item.LastVisited = attribute(token, QLatin1StringView("LAST_VISIT"));
            if (token.Tag == TTag::A) {
                item.BookMarkType = HtmlEntryType::btUrl;
                item.URL = attribute(token, QLatin1StringView("HREF"));
            } else {
                item.BookMarkType = HtmlEntryType::btFolder;
                // Presence alone marks the folder as folded, whatever value is given.
                item.Folded = hasAttribute(token, QLatin1StringView("folded"));
            }
            add(std::move(item));
            // The next text piece names the item just added, which add has made current.
            textMode(TextMode::tmName);
            break;
        }
        case TTag::HR: {
            HtmlBookmark item;
            item.BookMarkType = HtmlEntryType::btSeparator;
            item.Name = QStringLiteral("----- seperator -----");
            add(std::move(item));
            break;
        }
        case TTag::DD:
            // The description belongs to the current item, so a DD between a folder's H3 and its
            // DL describes the folder.
            textMode(TextMode::tmDescription);
            break;
        case TTag::BR:
            if (mode == TextMode::tmDescription && current >= 0)
                fBookMarkTree.Item(current).Data.Description += QStringLiteral("\r\n");
            break;
        case TTag::DT:
            // A new entry begins, so an open description ends here.
            textMode(TextMode::tmNone);
            break;
        case TTag::DL:
            // Ends a folder's description before its list, so the white space between the tags is
            // not collected.
            textMode(TextMode::tmNone);
            addAsChild = true;
            break;
        case TTag::Other:
            break;
        }
    }
    // The text ran out before the outermost list was closed; the entries read so far stay in the
    // tree.
    return TOutcome::Unfinished;
}
