#include "webinfo/GZip.h"

#include <zlib.h>

std::optional<GUnzipped> GUnzip(const QByteArray& gzip, qsizetype maxOutput)
{
    z_stream stream{};
    constexpr int kGzipOnly = 16 + MAX_WBITS;
    if (inflateInit2(&stream, kGzipOnly) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.constData()));
    stream.avail_in = uInt(gzip.size());

    GUnzipped result;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK && result.bytes.size() < maxOutput) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - stream.avail_out);
        result.bytes.append(buffer, qMin(produced, maxOutput - result.bytes.size()));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the input ran out before the stream's end
    }
    const bool outputFull = result.bytes.size() >= maxOutput;
    inflateEnd(&stream);
    if (status == Z_STREAM_END || outputFull) {
        result.complete = true;
        return result;
    }
    if (status == Z_OK || status == Z_BUF_ERROR) {
        // The stream was sound as far as it went; without a single unpacked byte it was no
        // gzip worth keeping.
        if (result.bytes.isEmpty())
            return std::nullopt;
        return result;
    }
    return std::nullopt;
}
