/*
 * Turns bytes of unknown encoding into text by trying the strongest evidence first: a UTF-16 mark,
 * then UTF-8 that decodes without error, then Windows-1252, which has a character for every byte.
 * The prefix function measures UTF-8 length without encoding anything.
 */
#include "common/TextCodec.h"

#include <QStringDecoder>

QString DecodeWindows1252(const QByteArray& bytes)
{
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // Plain char may be signed, and a negative value would miss the 0x80-0x9F test.
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return out;
}

QString DecodeTextFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return utf16(bytes.mid(2));
    }
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(body);
    // One invalid sequence sends the whole file to Windows-1252, not just the bad bytes.
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

QString Utf8Prefix(const QString& text, qsizetype bytes)
{
    if (text.size() * 3 <= bytes) // no UTF-16 unit takes more than three bytes
        return text;
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const char16_t unit = text.at(end).unicode();
        const bool pair =
            QChar::isHighSurrogate(unit) && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        // A lone surrogate is written as U+FFFD, three bytes like the rest of its plane.
        const qsizetype size = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        // With 5 bytes allowed, "aé€" uses 1 + 2, and the three-byte "€" would make 6, so the
        // result is "aé".
        if (used + size > bytes)
            break;
        used += size;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}
