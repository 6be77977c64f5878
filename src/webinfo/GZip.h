#pragma once

#include <QByteArray>

#include <optional>

// How far a gzip body (RFC 1952) could be unpacked.
struct GUnzipped
{
    QByteArray bytes;
    // False when the input ended before the stream did (a body cut short): `bytes` then
    // holds what the part that arrived unpacks to.
    bool complete = false;
};

// Unpacks a gzip body into at most maxOutput bytes; output beyond that is dropped and the
// result counts as complete. Nothing when the bytes are not gzip or are damaged.
std::optional<GUnzipped> GUnzip(const QByteArray& gzip, qsizetype maxOutput);
