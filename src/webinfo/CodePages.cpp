/*
 * Maps code page names to numbers and decodes bytes of a given code page to a QString.
 * DecodeCodePage finds a name for iconv, first among the aliases and then in kCodePages, has
 * toUtf8 convert the bytes to UTF-8 and lets Qt read the result. When the number is unknown, iconv
 * lacks the encoding or the conversion breaks off, the original bytes are read as UTF-8 instead,
 * so the caller gets text and no error.
 */
#include "webinfo/CodePages.h"

#include <QHash>

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace {

struct CodePageName
{
    int number;
    // Compared without regard to case by GetNumberCodePage, and handed to iconv where no alias
    // exists.
    const char* name;
};

// The Windows code page identifiers with their registered names, in ascending order.
const CodePageName kCodePages[] = {
    {37, "IBM037"},
    {437, "IBM437"},
    {500, "IBM500"},
    {708, "ASMO-708"},
    {720, "DOS-720"},
    {737, "ibm737"},
    {775, "ibm775"},
    {850, "ibm850"},
    {852, "ibm852"},
    {855, "IBM855"},
    {857, "ibm857"},
    {858, "IBM00858"},
    {860, "IBM860"},
    {861, "ibm861"},
    {862, "DOS-862"},
    {863, "IBM863"},
    {864, "IBM864"},
    {865, "IBM865"},
    {866, "cp866"},
    {869, "ibm869"},
    {870, "IBM870"},
    {874, "windows-874"},
    {875, "cp875"},
    {932, "shift_jis"},
    {936, "gb2312"},
    {949, "ks_c_5601-1987"},
    {950, "big5"},
    {1026, "IBM1026"},
    {1047, "IBM01047"},
    {1140, "IBM01140"},
    {1141, "IBM01141"},
    {1142, "IBM01142"},
    {1143, "IBM01143"},
    {1144, "IBM01144"},
    {1145, "IBM01145"},
    {1146, "IBM01146"},
    {1147, "IBM01147"},
    {1148, "IBM01148"},
    {1149, "IBM01149"},
    {1200, "utf-16"},
    {1201, "unicodeFFFE"},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1252, "Windows-1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {1361, "Johab"},
    {10000, "macintosh"},
    {10001, "x-mac-japanese"},
    {10002, "x-mac-chinesetrad"},
    {10003, "x-mac-korean"},
    {10004, "x-mac-arabic"},
    {10005, "x-mac-hebrew"},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "x-mac-chinesesimp"},
    {10010, "x-mac-romanian"},
    {10017, "x-mac-ukrainian"},
    {10021, "x-mac-thai"},
    {10029, "x-mac-ce"},
    {10079, "x-mac-icelandic"},
    {10081, "x-mac-turkish"},
    {10082, "x-mac-croatian"},
    {12000, "utf-32"},
    {12001, "utf-32BE"},
    {20000, "x-Chinese-CNS"},
    {20001, "x-cp20001"},
    {20002, "x-Chinese-Eten"},
    {20003, "x-cp20003"},
    {20004, "x-cp20004"},
    {20005, "x-cp20005"},
    {20105, "x-IA5"},
    {20106, "x-IA5-German"},
    {20107, "x-IA5-Swedish"},
    {20108, "x-IA5-Norwegian"},
    {20127, "us-ascii"},
    {20261, "x-cp20261"},
    {20269, "x-cp20269"},
    {20273, "IBM273"},
    {20277, "IBM277"},
    {20278, "IBM278"},
    {20280, "IBM280"},
    {20284, "IBM284"},
    {20285, "IBM285"},
    {20290, "IBM290"},
    {20297, "IBM297"},
    {20420, "IBM420"},
    {20423, "IBM423"},
    {20424, "IBM424"},
    {20833, "x-EBCDIC-KoreanExtended"},
    {20838, "IBM-Thai"},
    {20866, "koi8-r"},
    {20871, "IBM871"},
    {20880, "IBM880"},
    {20905, "IBM905"},
    {20924, "IBM00924"},
    {20932, "EUC-JP"},
    {20936, "x-cp20936"},
    {20949, "x-cp20949"},
    {21025, "cp1025"},
    {21866, "koi8-u"},
    {28591, "iso-8859-1"},
    {28592, "iso-8859-2"},
    {28593, "iso-8859-3"},
    {28594, "iso-8859-4"},
    {28595, "iso-8859-5"},
    {28596, "iso-8859-6"},
    {28597, "iso-8859-7"},
    {28598, "iso-8859-8"},
    {28599, "iso-8859-9"},
    {28603, "iso-8859-13"},
    {28605, "iso-8859-15"},
    {29001, "x-Europa"},
    {38598, "iso-8859-8-i"},
    {50220, "iso-2022-jp"},
    {50221, "csISO2022JP"},
    {50222, "iso-2022-jp"},
    {50225, "iso-2022-kr"},
    {50227, "x-cp50227"},
    {51932, "euc-jp"},
    {51936, "EUC-CN"},
    {51949, "euc-kr"},
    {52936, "hz-gb-2312"},
    {54936, "GB18030"},
    {57002, "x-iscii-de"},
    {57003, "x-iscii-be"},
    {57004, "x-iscii-ta"},
    {57005, "x-iscii-te"},
    {57006, "x-iscii-as"},
    {57007, "x-iscii-or"},
    {57008, "x-iscii-ka"},
    {57009, "x-iscii-ma"},
    {57010, "x-iscii-gu"},
    {57011, "x-iscii-pa"},
    {65000, "utf-7"},
    {65001, "utf-8"},
};

// Names glibc's iconv knows a code page by where it does not accept the registered one.
const QHash<int, const char*>& iconvAliases()
{
    // Built on the first call and kept, so the returned reference and the name pointers stay
    // valid.
    static const QHash<int, const char*> aliases = {
        {737, "CP737"},           {858, "IBM858"},           {862, "CP862"},
        {949, "CP949"},           {1047, "IBM1047"},         {1140, "IBM1140"},
        {1141, "IBM1141"},        {1142, "IBM1142"},         {1143, "IBM1143"},
        {1144, "IBM1144"},        {1145, "IBM1145"},         {1146, "IBM1146"},
        {1147, "IBM1147"},        {1148, "IBM1148"},         {1149, "IBM1149"},
        {1200, "UTF-16LE"},       {1201, "UTF-16BE"},        {10007, "MAC-CYRILLIC"},
        {10017, "MACUKRAINIAN"},  {10029, "MAC-CENTRALEUROPE"}, {10079, "MAC-IS"},
        {12000, "UTF-32LE"},      {12001, "UTF-32BE"},       {20936, "GB2312"},
        {38598, "ISO-8859-8"},
    };
    return aliases;
}

const char* iconvName(int codePage)
{
    // The alias has to win, because these numbers have a row in kCodePages too: 949 must give
    // CP949, not ks_c_5601-1987.
    if (const auto alias = iconvAliases().constFind(codePage); alias != iconvAliases().cend())
        return *alias;
    for (const CodePageName& row : kCodePages)
        if (row.number == codePage)
            return row.name;
    return nullptr;
}

// Converts with iconv to UTF-8; an invalid or cut-off sequence becomes U+FFFD and reading
// goes on after its first byte.
std::optional<QByteArray> toUtf8(iconv_t converter, const QByteArray& bytes)
{
    static const QByteArray kReplacement = QByteArrayLiteral("\xEF\xBF\xBD");
    QByteArray out;
    // Half as much again plus 16, so 1000 bytes reserve 1516; this only saves reallocations, as
    // append grows the array when needed.
    out.reserve(bytes.size() + bytes.size() / 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // Each call advances in and outPtr and lowers both counts, so the next pass goes on where
        // this one stopped.
        const size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        // Kept before the result is examined, since output made ahead of an error is valid: with
        // 4000 bytes of the buffer left, the first 96 are appended.
        out.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (done != size_t(-1))
            continue;
        // EILSEQ is an invalid sequence, EINVAL one cut off at the end. In us-ascii the bytes 41
        // FF 42 become A, U+FFFD and B.
        if (errno == EILSEQ || errno == EINVAL) {
            out.append(kReplacement);
            ++in;
            --inLeft;
            // Returns a stateful encoding such as iso-2022-jp to its initial state, so what
            // follows the bad byte is read from there.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        } else if (errno != E2BIG) {
            // E2BIG only means the buffer is full, and the loop goes on with it emptied; for other
            // errors the whole conversion is given up.
            return std::nullopt;
        }
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft); // the closing shift sequence, if any
    out.append(buffer, qsizetype(sizeof buffer - outLeft));
    return out;
}

} // namespace

int GetNumberCodePage(const QString& name)
{
    // The first match wins where names repeat: iso-2022-jp gives 50220, not 50222, and euc-jp
    // gives 20932, not 51932. Aliases are not searched, so CP949 gives -1.
    for (const CodePageName& row : kCodePages)
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return row.number;
    return -1;
}

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    // UTF-8 needs no conversion, so it takes the same direct way as an unknown number.
    const char* name = codePage == 65001 ? nullptr : iconvName(codePage);
    if (!name)
        return QString::fromUtf8(bytes);
    const iconv_t converter = iconv_open("UTF-8", name);
    if (converter == iconv_t(-1))
        return QString::fromUtf8(bytes);
    const std::optional<QByteArray> utf8 = toUtf8(converter, bytes);
    // Closed before the result is looked at, so the descriptor is released whether or not the
    // conversion succeeded.
    iconv_close(converter);
    return QString::fromUtf8(utf8.value_or(bytes));
}
