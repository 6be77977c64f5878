/*
 * Replaces the character references in a text, named ones such as "&amp;" as well as numeric ones.
 * The rows of kHtmlLat1 feed a hash built on first use; decodeReference asks it first and falls
 * back to numericReference. Both answer with an optional, so that "not a reference" stays distinct
 * from any replacement text. DecodeHTML walks the text once, copies what lies between references
 * and keeps an ampersand that starts none. The tables do not change once built, so threads can
 * decode at the same time.
 */
#include "webinfo/HTMLDecode.h"

#include <QHash>

#include <optional>

namespace {

// Names are matched by letter case, so pairs such as Dagger and dagger or Prime and prime need a
// row each. Decoding reads Name, Code20 and Result; Code10 takes no part in it. Result is mostly
// the same character as Code10, but nbsp yields an ordinary space instead of U+00A0. The order of
// the rows does not matter to the lookup, but a repeated Name would: the later row would replace
// the earlier one in the hash.
const HTMLDecode kHtmlLat1[] = {
    {u"AElig", u"\u00C6", u"", u"\u00C6"},
    {u"Aacute", u"\u00C1", u"", u"\u00C1"},
    {u"Acirc", u"\u00C2", u"", u"\u00C2"},
    {u"Agrave", u"\u00C0", u"", u"\u00C0"},
    {u"Aring", u"\u00C5", u"", u"\u00C5"},
    {u"Atilde", u"\u00C3", u"", u"\u00C3"},
    {u"Auml", u"\u00C4", u"", u"\u00C4"},
    {u"Ccedil", u"\u00C7", u"", u"\u00C7"},
    {u"ETH", u"\u00D0", u"", u"\u00D0"},
    {u"Eacute", u"\u00C9", u"", u"\u00C9"},
    {u"Ecirc", u"\u00CA", u"", u"\u00CA"},
    {u"Egrave", u"\u00C8", u"", u"\u00C8"},
    {u"Euml", u"\u00CB", u"", u"\u00CB"},
    {u"Iacute", u"\u00CD", u"", u"\u00CD"},
    {u"Icirc", u"\u00CE", u"", u"\u00CE"},
    {u"Igrave", u"\u00CC", u"", u"\u00CC"},
    {u"Iuml", u"\u00CF", u"", u"\u00CF"},
    {u"Ntilde", u"\u00D1", u"", u"\u00D1"},
    {u"Oacute", u"\u00D3", u"", u"\u00D3"},
    {u"Ocirc", u"\u00D4", u"", u"\u00D4"},
    {u"Ograve", u"\u00D2", u"", u"\u00D2"},
    {u"Oslash", u"\u00D8", u"", u"\u00D8"},
    {u"Otilde", u"\u00D5", u"", u"\u00D5"},
    {u"Ouml", u"\u00D6", u"", u"\u00D6"},
    {u"THORN", u"\u00DE", u"", u"\u00DE"},
    {u"Uacute", u"\u00DA", u"", u"\u00DA"},
    {u"Ucirc", u"\u00DB", u"", u"\u00DB"},
    {u"Ugrave", u"\u00D9", u"", u"\u00D9"},
    {u"Uuml", u"\u00DC", u"", u"\u00DC"},
    {u"Yacute", u"\u00DD", u"", u"\u00DD"},
    {u"aacute", u"\u00E1", u"", u"\u00E1"},
    {u"acirc", u"\u00E2", u"", u"\u00E2"},
    {u"acute", u"\u00B4", u"", u"\u00B4"},
    {u"aelig", u"\u00E6", u"", u"\u00E6"},
    {u"agrave", u"\u00E0", u"", u"\u00E0"},
    {u"aring", u"\u00E5", u"", u"\u00E5"},
    {u"atilde", u"\u00E3", u"", u"\u00E3"},
    {u"auml", u"\u00E4", u"", u"\u00E4"},
    {u"brvbar", u"\u00A6", u"", u"\u00A6"},
    {u"ccedil", u"\u00E7", u"", u"\u00E7"},
    {u"cedil", u"\u00B8", u"", u"\u00B8"},
    {u"cent", u"\u00A2", u"", u"\u00A2"},
    {u"copy", u"\u00A9", u"", u"\u00A9"},
    {u"curren", u"\u00A4", u"", u"\u00A4"},
    {u"deg", u"\u00B0", u"", u"\u00B0"},
    {u"divide", u"\u00F7", u"", u"\u00F7"},
    {u"eacute", u"\u00E9", u"", u"\u00E9"},
    {u"ecirc", u"\u00EA", u"", u"\u00EA"},
    {u"egrave", u"\u00E8", u"", u"\u00E8"},
    {u"eth", u"\u00F0", u"", u"\u00F0"},
    {u"euml", u"\u00EB", u"", u"\u00EB"},
    {u"frac12", u"\u00BD", u"", u"\u00BD"},
    {u"frac14", u"\u00BC", u"", u"\u00BC"},
    {u"frac34", u"\u00BE", u"", u"\u00BE"},
    {u"iacute", u"\u00ED", u"", u"\u00ED"},
    {u"icirc", u"\u00EE", u"", u"\u00EE"},
    {u"iexcl", u"\u00A1", u"", u"\u00A1"},
    {u"igrave", u"\u00EC", u"", u"\u00EC"},
    {u"iquest", u"\u00BF", u"", u"\u00BF"},
    {u"iuml", u"\u00EF", u"", u"\u00EF"},
    {u"laquo", u"\u00AB", u"", u"\u00AB"},
    {u"macr", u"\u00AF", u"", u"\u00AF"},
    {u"micro", u"\u00B5", u"", u"\u00B5"},
    {u"middot", u"\u00B7", u"", u"\u00B7"},
    {u"nbsp", u"\u00A0", u"", u" "},
    {u"not", u"\u00AC", u"", u"\u00AC"},
    {u"ntilde", u"\u00F1", u"", u"\u00F1"},
    {u"oacute", u"\u00F3", u"", u"\u00F3"},
    {u"ocirc", u"\u00F4", u"", u"\u00F4"},
    {u"ograve", u"\u00F2", u"", u"\u00F2"},
    {u"ordf", u"\u00AA", u"", u"\u00AA"},
    {u"ordm", u"\u00BA", u"", u"\u00BA"},
    {u"oslash", u"\u00F8", u"", u"\u00F8"},
    {u"otilde", u"\u00F5", u"", u"\u00F5"},
    {u"ouml", u"\u00F6", u"", u"\u00F6"},
    {u"para", u"\u00B6", u"", u"\u00B6"},
    {u"plusmn", u"\u00B1", u"", u"\u00B1"},
    {u"pound", u"\u00A3", u"", u"\u00A3"},
    {u"raquo", u"\u00BB", u"", u"\u00BB"},
    {u"reg", u"\u00AE", u"", u"\u00AE"},
    {u"sect", u"\u00A7", u"", u"\u00A7"},
    {u"shy", u"\u00AD", u"", u""},
    {u"sup1", u"\u00B9", u"", u"\u00B9"},
    {u"sup2", u"\u00B2", u"", u"\u00B2"},
    {u"sup3", u"\u00B3", u"", u"\u00B3"},
    {u"szlig", u"\u00DF", u"", u"\u00DF"},
    {u"thorn", u"\u00FE", u"", u"\u00FE"},
    {u"times", u"\u00D7", u"", u"\u00D7"},
    {u"uacute", u"\u00FA", u"", u"\u00FA"},
    {u"ucirc", u"\u00FB", u"", u"\u00FB"},
    {u"ugrave", u"\u00F9", u"", u"\u00F9"},
    {u"uml", u"\u00A8", u"", u"\u00A8"},
    {u"uuml", u"\u00FC", u"", u"\u00FC"},
    {u"yacute", u"\u00FD", u"", u"\u00FD"},
    {u"yen", u"\u00A5", u"", u"\u00A5"},
    {u"yuml", u"\u00FF", u"", u"\u00FF"},
    {u"Dagger", u"\u2021", u"", u"\u2021"},
    {u"OElig", u"\u0152", u"", u"\u0152"},
    {u"Scaron", u"\u0160", u"", u"\u0160"},
    {u"Yuml", u"\u0178", u"", u"\u0178"},
    {u"amp", u"&", u"", u"&"},
    {u"apos", u"'", u"", u""},
    {u"bdquo", u"\u201E", u"", u"\u201E"},
    {u"circ", u"\u02C6", u"", u"\u02C6"},
    {u"dagger", u"\u2020", u"", u"\u2020"},
    {u"emsp", u"\u2003", u"", u"\u2003"},
    {u"ensp", u"\u2002", u"", u"\u2002"},
    {u"euro", u"\u20AC", u"", u"\u20AC"},
    {u"gt", u">", u"", u">"},
    {u"ldquo", u"\u201C", u"", u"\u201C"},
    {u"lrm", u"\u200E", u"", u""},
    {u"lsaquo", u"\u2039", u"", u"\u2039"},
    {u"lsquo", u"\u2018", u"", u"\u2018"},
    {u"lt", u"<", u"", u"<"},
    {u"mdash", u"\u2014", u"", u"\u2014"},
    {u"ndash", u"\u2013", u"", u"\u2013"},
    {u"oelig", u"\u0153", u"", u"\u0153"},
    {u"permil", u"\u2030", u"", u"\u2030"},
    {u"quot", u"\"", u"", u"\""},
    {u"rdquo", u"\u201D", u"", u"\u201D"},
    {u"rlm", u"\u200F", u"", u""},
    {u"rsaquo", u"\u203A", u"", u"\u203A"},
    {u"rsquo", u"\u2019", u"#8217", u"\u2019"},
    {u"sbquo", u"\u201A", u"", u"\u201A"},
    {u"scaron", u"\u0161", u"", u"\u0161"},
    {u"thinsp", u"\u2009", u"", u"\u2009"},
    {u"tilde", u"\u02DC", u"", u"\u02DC"},
    {u"zwj", u"\u200D", u"", u"\u200D"},
    {u"zwnj", u"\u200C", u"", u"\u200C"},
    {u"Alpha", u"\u0391", u"", u"\u0391"},
    {u"Beta", u"\u0392", u"", u"\u0392"},
    {u"Chi", u"\u03A7", u"", u"\u03A7"},
    {u"Delta", u"\u0394", u"", u"\u0394"},
    {u"Epsilon", u"\u0395", u"", u"\u0395"},
    {u"Eta", u"\u0397", u"", u"\u0397"},
    {u"Gamma", u"\u0393", u"", u"\u0393"},
    {u"Iota", u"\u0399", u"", u"\u0399"},
    {u"Kappa", u"\u039A", u"", u"\u039A"},
    {u"Lambda", u"\u039B", u"", u"\u039B"},
    {u"Mu", u"\u039C", u"", u"\u039C"},
    {u"Nu", u"\u039D", u"", u"\u039D"},
    {u"Omega", u"\u03A9", u"", u"\u03A9"},
    {u"Omicron", u"\u039F", u"", u"\u039F"},
    {u"Phi", u"\u03A6", u"", u"\u03A6"},
    {u"Pi", u"\u03A0", u"", u"\u03A0"},
    {u"Prime", u"\u2033", u"", u"\u2033"},
    {u"Psi", u"\u03A8", u"", u"\u03A8"},
    {u"Rho", u"\u03A1", u"", u"\u03A1"},
    {u"Sigma", u"\u03A3", u"", u"\u03A3"},
    {u"Tau", u"\u03A4", u"", u"\u03A4"},
    {u"Theta", u"\u0398", u"", u"\u0398"},
    {u"Upsilon", u"\u03A5", u"", u"\u03A5"},
    {u"Xi", u"\u039E", u"", u"\u039E"},
    {u"Zeta", u"\u0396", u"", u"\u0396"},
    {u"alefsym", u"\u2135", u"", u"\u2135"},
    {u"alpha", u"\u03B1", u"", u"\u03B1"},
    {u"and", u"\u2227", u"", u"\u2227"},
    {u"ang", u"\u2220", u"", u"\u2220"},
    {u"asymp", u"\u2248", u"", u"\u2248"},
    {u"beta", u"\u03B2", u"", u"\u03B2"},
    {u"bull", u"\u2022", u"", u"\u2022"},
    {u"cap", u"\u2229", u"", u"\u2229"},
    {u"chi", u"\u03C7", u"", u"\u03C7"},
    {u"clubs", u"\u2663", u"", u"\u2663"},
    {u"cong", u"\u2245", u"", u"\u2245"},
    {u"crarr", u"\u21B5", u"", u"\u21B5"},
    {u"cup", u"\u222A", u"", u"\u222A"},
    {u"dArr", u"\u21D3", u"", u"\u21D3"},
    {u"darr", u"\u2193", u"", u"\u2193"},
    {u"delta", u"\u03B4", u"", u"\u03B4"},
    {u"diams", u"\u2666", u"", u"\u2666"},
    {u"empty", u"\u2205", u"", u"\u2205"},
    {u"epsilon", u"\u03B5", u"", u"\u03B5"},
    {u"equiv", u"\u2261", u"", u"\u2261"},
    {u"eta", u"\u03B7", u"", u"\u03B7"},
    {u"exist", u"\u2203", u"", u"\u2203"},
    {u"fnof", u"\u0192", u"", u"\u0192"},
    {u"forall", u"\u2200", u"", u"\u2200"},
    {u"frasl", u"\u2044", u"", u"\u2044"},
    {u"gamma", u"\u03B3", u"", u"\u03B3"},
    {u"ge", u"\u2265", u"", u"\u2265"},
    {u"hArr", u"\u21D4", u"", u"\u21D4"},
    {u"harr", u"\u2194", u"", u"\u2194"},
    {u"hearts", u"\u2665", u"", u"\u2665"},
    {u"hellip", u"\u2026", u"", u"\u2026"},
    {u"image", u"\u2111", u"", u"\u2111"},
    {u"infin", u"\u221E", u"", u"\u221E"},
    {u"int", u"\u222B", u"", u""},
    {u"iota", u"\u03B9", u"", u"\u03B9"},
    {u"isin", u"\u2208", u"", u"\u2208"},
    {u"kappa", u"\u03BA", u"", u"\u03BA"},
    {u"lArr", u"\u21D0", u"", u"\u21D0"},
    {u"lambda", u"\u03BB", u"", u"\u03BB"},
    {u"lang", u"\u2329", u"", u"\u2329"},
    {u"larr", u"\u2190", u"", u"\u2190"},
    {u"lceil", u"\u2308", u"", u"\u2308"},
    {u"le", u"\u2264", u"", u"\u2264"},
    {u"lfloor", u"\u230A", u"", u"\u230A"},
    {u"lowast", u"\u2217", u"", u"\u2217"},
    {u"loz", u"\u25CA", u"", u"\u25CA"},
    {u"minus", u"\u2212", u"", u"\u2212"},
    {u"mu", u"\u03BC", u"", u"\u03BC"},
    {u"nabla", u"\u2207", u"", u"\u2207"},
    {u"ne", u"\u2260", u"", u"\u2260"},
    {u"ni", u"\u220B", u"", u"\u220B"},
    {u"notin", u"\u2209", u"", u"\u2209"},
    {u"nsub", u"\u2284", u"", u"\u2284"},
    {u"nu", u"\u03BD", u"", u"\u03BD"},
    {u"oline", u"\u203E", u"", u"\u203E"},
    {u"omega", u"\u03C9", u"", u"\u03C9"},
    {u"omicron", u"\u03BF", u"", u"\u03BF"},
    {u"oplus", u"\u2295", u"", u"\u2295"},
    {u"or", u"\u2228", u"", u"\u2228"},
    {u"otimes", u"\u2297", u"", u"\u2297"},
    {u"part", u"\u2202", u"", u"\u2202"},
    {u"perp", u"\u22A5", u"", u"\u22A5"},
    {u"phi", u"\u03C6", u"", u"\u03C6"},
    {u"pi", u"\u03C0", u"", u"\u03C0"},
    {u"piv", u"\u03D6", u"", u"\u03D6"},
    {u"prime", u"\u2032", u"", u"\u2032"},
    {u"prod", u"\u220F", u"", u"\u220F"},
    {u"prop", u"\u221D", u"", u"\u221D"},
    {u"psi", u"\u03C8", u"", u"\u03C8"},
    {u"rArr", u"\u21D2", u"", u"\u21D2"},
    {u"radic", u"\u221A", u"", u"\u221A"},
    {u"rang", u"\u232A", u"", u"\u232A"},
    {u"rarr", u"\u2192", u"", u"\u2192"},
    {u"rceil", u"\u2309", u"", u"\u2309"},
    {u"real", u"\u211C", u"", u"\u211C"},
    {u"rfloor", u"\u230B", u"", u"\u230B"},
    {u"rho", u"\u03C1", u"", u"\u03C1"},
    {u"sdot", u"\u22C5", u"", u"\u22C5"},
    {u"sigma", u"\u03C3", u"", u"\u03C3"},
    {u"sigmaf", u"\u03C2", u"", u"\u03C2"},
    {u"sim", u"\u223C", u"", u"\u223C"},
    {u"spades", u"\u2660", u"", u"\u2660"},
    {u"sub", u"\u2282", u"", u"\u2282"},
    {u"sube", u"\u2286", u"", u"\u2286"},
    {u"sum", u"\u2211", u"", u"\u2211"},
    {u"sup", u"\u2283", u"", u"\u2283"},
    {u"supe", u"\u2287", u"", u"\u2287"},
    {u"tau", u"\u03C4", u"", u"\u03C4"},
    {u"there4", u"\u2234", u"", u"\u2234"},
    {u"theta", u"\u03B8", u"", u"\u03B8"},
    {u"thetasym", u"\u03D1", u"", u"\u03D1"},
    {u"trade", u"\u2122", u"", u"\u2122"},
    {u"uArr", u"\u21D1", u"", u"\u21D1"},
    {u"uarr", u"\u2191", u"", u"\u2191"},
    {u"upsih", u"\u03D2", u"", u"\u03D2"},
    {u"upsilon", u"\u03C5", u"", u"\u03C5"},
    {u"weierp", u"\u2118", u"", u"\u2118"},
    {u"xi", u"\u03BE", u"", u"\u03BE"},
    {u"zeta", u"\u03B6", u"", u"\u03B6"},
};

// The longest name in the table is 8 characters; a numeric reference needs at most
// "#x10FFFF" or "#1114111" with leading zeros tolerated up to this length.
constexpr qsizetype kLongestReference = 32;

// Keys and values are views into the literals of kHtmlLat1, which live as long as the program, so
// no text is copied. Views are hashed and compared by their characters, so a piece of the caller's
// text finds its row.
const QHash<QStringView, QStringView>& replacementByName()
{
    // Built by the first call only; threads that arrive meanwhile wait until the table is
    // complete, as the language demands for a local static.
    static const QHash<QStringView, QStringView> table = [] {
        QHash<QStringView, QStringView> byName;
        for (const HTMLDecode& row : kHtmlLat1) {
            byName.insert(row.Name, row.Result);
            // A row can also be reached by its numeric spelling: rsquo is entered as "rsquo" and
            // as "#8217". Rows without one are passed over, or they would all be entered under the
            // same empty key.
            if (!row.Code20.isEmpty())
                byName.insert(row.Code20, row.Result);
        }
        return byName;
    }();
    return table;
}

// Accepts 1 to 0x10FFFF without the surrogates 0xD800 to 0xDFFF, which UTF-16 uses in pairs and
// which are no characters by themselves. Zero is refused so that no reference can put a null
// character into the text.
bool isCharacter(char32_t code)
{
    return code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// "#" followed by decimal digits, or "#x"/"#X" followed by hexadecimal ones.
std::optional<QString> numericReference(QStringView body)
{
    // Two characters are the least that can hold '#' and a digit. The test also makes
    // digits.front() below valid, since at least one character is left after the '#'.
    if (body.size() < 2 || body.front() != QLatin1Char('#'))
        return std::nullopt;
    QStringView digits = body.mid(1);
    int base = 10;
    if (digits.front() == QLatin1Char('x') || digits.front() == QLatin1Char('X')) {
        digits = digits.mid(1);
        base = 16;
    }
    // Only "#x" and "#X" arrive here without digits; a bare "#" was refused above.
    if (digits.isEmpty())
        return std::nullopt;
    char32_t code = 0;
    for (const QChar c : digits) {
        // In base 16 letters count from 10: 'a' and 'A' give 10 and 'f' gives 15, while 'g' gives
        // 16 and fails the test against base below. Digits are held to ASCII because isDigit also
        // accepts those of other scripts, for which subtracting '0' gives no digit value. Anything
        // else becomes -1, as does a letter in base 10.
        const int digit = base == 16 && c.isLetter() ? (c.toLower().unicode() - u'a' + 10)
                          : c.isDigit() && c.unicode() < 0x80 ? c.unicode() - u'0'
                                                                : -1;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // For "#8217" code runs through 8, 82, 821 and 8217; "#x2019" ends at the same value.
        code = code * base + char32_t(digit);
        // Tested after every digit so that code cannot overflow: it is at most 0x10FFFF before a
        // step, and 0x10FFFF * 16 + 15 = 0x10FFFFF still fits in 32 bits.
        if (code > 0x10FFFF)
            return std::nullopt;
    }
    if (!isCharacter(code))
        return std::nullopt;
    // A code above 0xFFFF becomes a surrogate pair, so the string may be two units long.
    return QString::fromUcs4(&code, 1);
}

// What the reference "&" + body + ";" stands for, if it is one.
std::optional<QString> decodeReference(QStringView body)
{
    // The table goes first, so a numeric spelling listed there gets its row's Result. One that is
    // not listed yields the character itself: "#160" gives U+00A0, though "nbsp" gives a plain
    // space. An unknown name has no '#' and so fails in numericReference.
    const auto& byName = replacementByName();
    if (const auto found = byName.constFind(body); found != byName.cend())
        return found->toString();
    return numericReference(body);
}

} // namespace

std::span<const HTMLDecode> HtmlLat1()
{
    // The span takes its length from the array, so adding a row needs no count to be adjusted.
    return kHtmlLat1;
}

QString DecodeHTML(const QString& text)
{
    // Without an ampersand there is nothing to decode, and the implicitly shared string is
    // returned without copying its characters.
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    // Enough for the whole result, as a replacement is never longer than its reference: "&lt;"
    // turns four units into one, and a surrogate pair takes at least the eight of "&#65536;".
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), i);
        // No reference can start in the rest, so it is copied as it stands.
        if (amp < 0) {
            result += QStringView(text).mid(i);
            break;
        }
        result += QStringView(text).mid(i, amp - i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), amp + 1);
        // The first half rules out both a missing semicolon, where indexOf gives -1, and "&;" with
        // nothing in between. The length limit keeps an ampersand in running text from being
        // paired with a semicolon far away.
        if (semicolon > amp + 1 && semicolon - amp - 1 <= kLongestReference) {
            if (const auto decoded = decodeReference(QStringView(text).mid(amp + 1, semicolon - amp - 1))) {
                // In "&amp;lt;" amp is 0 and semicolon is 4, so the body has 4 - 0 - 1 = 3
                // characters, "amp", and gives '&'. The scan goes on at 5, so the '&' just written
                // is not looked at again and "lt;" is copied as text.
                result += *decoded;
                i = semicolon + 1;
                continue;
            }
        }
        // Only the ampersand is copied and the scan goes on right behind it, because a real
        // reference may start before the semicolon that was found. In "a & b &lt;" the body " b
        // &lt" fails, and the second ampersand is then decoded.
        result += QLatin1Char('&');
        i = amp + 1;
    }
    return result;
}
