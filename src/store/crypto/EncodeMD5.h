#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The 128-bit chaining state of MD5 and its standard starting value.
using MD5State = std::array<std::uint32_t, 4>;
inline constexpr MD5State MD5InitialState{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// One application of the MD5 compression function (RFC 1321) to a 64-byte block, with
// the feed-forward addition of the incoming state, exactly as MD5 does per block.
void MD5Transform(MD5State& state, const unsigned char* block);

// The key material of a password or field key: a single MD5 compression of the text's
// first 32 UTF-16 code units (shorter texts are followed by the bytes 02 04 and zeros),
// as 32 uppercase hex digits. It is not the MD5 of the text; collection files and
// enciphered fields depend on this exact form.
QString md5String(const QString& text);
