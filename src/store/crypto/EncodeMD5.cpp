/*
 * Computes key material by running the MD5 compression function once over a fixed 64-byte block.
 * md5String lays the code units out low byte first, adds the marker when there is room, runs
 * MD5Transform from MD5InitialState and writes the resulting state as hex. The block, the message
 * words and the state are cleansed after use, since they hold the text or the key material made
 * from it.
 */
#include "store/crypto/EncodeMD5.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace {

// Per-step left rotations and additive constants (floor(2^32 * |sin(i + 1)|)) of RFC 1321.
constexpr std::array<int, 16> Shifts{7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

constexpr std::array<std::uint32_t, 64> SineTable{
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie in 1 to 31, as a shift by 32 is undefined; the values in Shifts run from 4 to 23.
constexpr std::uint32_t RotateLeft(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

std::uint32_t LoadLittleEndian(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The digest is built from at most this many UTF-16 code units; shorter texts get a
// two-byte marker after them.
constexpr qsizetype DigestCodeUnits = 32;

} // namespace

void MD5Transform(MD5State& state, const unsigned char* block)
{
    std::array<std::uint32_t, 16> x;
    for (int i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian(block + 4 * i);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        std::uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            k = i;
            break;
        // Each round visits all 16 words in an order of its own; this one begins with words 1, 6,
        // 11 and 0.
        case 1:
            f = (d & b) | (~d & c);
            k = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            k = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            k = (7 * i) % 16;
            break;
        }
        const std::uint32_t sum = a + f + SineTable[i] + x[k];
        a = d;
        d = c;
        c = b;
        // c already holds the old b, so b can be overwritten last. Step 21 is in round 1 and takes
        // Shifts[5], a rotation by 9.
        b = b + RotateLeft(sum, Shifts[round * 4 + i % 4]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    OPENSSL_cleanse(x.data(), sizeof x);
}

QString md5String(const QString& text)
{
    unsigned char block[64] = {};
    const qsizetype units = std::min(text.size(), DigestCodeUnits);
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t unit = text.at(i).unicode();
        block[2 * i] = static_cast<unsigned char>(unit & 0xFF);
        block[2 * i + 1] = static_cast<unsigned char>(unit >> 8);
    }
    // "ab" becomes 61 00 62 00 02 04 and 58 zeros. With 32 units the block is full and the marker
    // would land past its end.
    if (text.size() < DigestCodeUnits) {
        block[2 * units] = 0x02;
        block[2 * units + 1] = 0x04;
    }

    MD5State state = MD5InitialState;
    MD5Transform(state, block);
    OPENSSL_cleanse(block, sizeof block);

    static constexpr char Hex[] = "0123456789ABCDEF";
    QString digest(32, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i) {
        // Each state word is written low byte first, so 0x67452301 would read "01234567".
        const unsigned byte = (state[i / 4] >> (8 * (i % 4))) & 0xFF;
        digest[2 * i] = QLatin1Char(Hex[byte >> 4]);
        digest[2 * i + 1] = QLatin1Char(Hex[byte & 0xF]);
    }
    OPENSSL_cleanse(state.data(), sizeof state);
    return digest;
}
