#include "store/crypto/Whirlpool0.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace {

constexpr int Rounds = 10;

// S-box of the 2000 submission, S[0x00]..S[0xFF].
constexpr std::array<std::uint8_t, 256> SBox{
    0x68, 0xD0, 0xEB, 0x2B, 0x48, 0x9D, 0x6A, 0xE4, 0xE3, 0xA3, 0x56, 0x81, 0x7D, 0xF1, 0x85, 0x9E,
    0x2C, 0x8E, 0x78, 0xCA, 0x17, 0xA9, 0x61, 0xD5, 0x5D, 0x0B, 0x8C, 0x3C, 0x77, 0x51, 0x22, 0x42,
    0x3F, 0x54, 0x41, 0x80, 0xCC, 0x86, 0xB3, 0x18, 0x2E, 0x57, 0x06, 0x62, 0xF4, 0x36, 0xD1, 0x6B,
    0x1B, 0x65, 0x75, 0x10, 0xDA, 0x49, 0x26, 0xF9, 0xCB, 0x66, 0xE7, 0xBA, 0xAE, 0x50, 0x52, 0xAB,
    0x05, 0xF0, 0x0D, 0x73, 0x3B, 0x04, 0x20, 0xFE, 0xDD, 0xF5, 0xB4, 0x5F, 0x0A, 0xB5, 0xC0, 0xA0,
    0x71, 0xA5, 0x2D, 0x60, 0x72, 0x93, 0x39, 0x08, 0x83, 0x21, 0x5C, 0x87, 0xB1, 0xE0, 0x00, 0xC3,
    0x12, 0x91, 0x8A, 0x02, 0x1C, 0xE6, 0x45, 0xC2, 0xC4, 0xFD, 0xBF, 0x44, 0xA1, 0x4C, 0x33, 0xC5,
    0x84, 0x23, 0x7C, 0xB0, 0x25, 0x15, 0x35, 0x69, 0xFF, 0x94, 0x4D, 0x70, 0xA2, 0xAF, 0xCD, 0xD6,
    0x6C, 0xB7, 0xF8, 0x09, 0xF3, 0x67, 0xA4, 0xEA, 0xEC, 0xB6, 0xD4, 0xD2, 0x14, 0x1E, 0xE1, 0x24,
    0x38, 0xC6, 0xDB, 0x4B, 0x7A, 0x3A, 0xDE, 0x5E, 0xDF, 0x95, 0xFC, 0xAA, 0xD7, 0xCE, 0x07, 0x0F,
    0x3D, 0x58, 0x9A, 0x98, 0x9C, 0xF2, 0xA7, 0x11, 0x7E, 0x8B, 0x43, 0x03, 0xE2, 0xDC, 0xE5, 0xB2,
    0x4E, 0xC7, 0x6D, 0xE9, 0x27, 0x40, 0xD8, 0x37, 0x92, 0x8F, 0x01, 0x1D, 0x53, 0x3E, 0x59, 0xC1,
    0x4F, 0x32, 0x16, 0xFA, 0x74, 0xFB, 0x63, 0x9F, 0x34, 0x1A, 0x2A, 0x5A, 0x8D, 0xC9, 0xCF, 0xF6,
    0x90, 0x28, 0x88, 0x9B, 0x31, 0x0E, 0xBD, 0x4A, 0xE8, 0x96, 0xA6, 0x0C, 0xC8, 0x79, 0xBC, 0xBE,
    0xEF, 0x6E, 0x46, 0x97, 0x5B, 0xED, 0x19, 0xD9, 0xAC, 0x99, 0xA8, 0x29, 0x64, 0x1F, 0xAD, 0x55,
    0x13, 0xBB, 0xF7, 0x6F, 0xB9, 0x47, 0x2F, 0xEE, 0xB8, 0x7B, 0x89, 0x30, 0xD3, 0x7F, 0x76, 0x82};

// First row of the circulant diffusion matrix; row k is this row rotated right by k.
constexpr std::array<std::uint8_t, 8> MatrixRow{1, 1, 3, 1, 5, 8, 9, 5};

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
constexpr std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b)
{
    unsigned product = 0;
    unsigned x = a;
    for (; b != 0; b >>= 1) {
        if (b & 1)
            product ^= x;
        x <<= 1;
        if (x & 0x100)
            x ^= 0x11D;
    }
    return static_cast<std::uint8_t>(product);
}

constexpr std::uint64_t RotateRight(std::uint64_t x, int n)
{
    return n == 0 ? x : (x >> n) | (x << (64 - n));
}

// One round of the cipher combines substitution, the column shift and the matrix into
// eight look-ups per output row: Table[k][x] is row k of the matrix scaled by S[x], a
// row of the state being one big-endian 64-bit word. The tables are built once.
struct RoundTables
{
    std::array<std::array<std::uint64_t, 256>, 8> Table;
    std::array<std::uint64_t, Rounds + 1> Constant;

    RoundTables()
    {
        for (int x = 0; x < 256; ++x) {
            std::uint64_t row = 0;
            for (int j = 0; j < 8; ++j)
                row = (row << 8) | GfMultiply(SBox[x], MatrixRow[j]);
            for (int k = 0; k < 8; ++k)
                Table[k][x] = RotateRight(row, 8 * k);
        }
        Constant[0] = 0;
        for (int r = 1; r <= Rounds; ++r) {
            std::uint64_t row = 0;
            for (int j = 0; j < 8; ++j)
                row = (row << 8) | SBox[8 * (r - 1) + j];
            Constant[r] = row;
        }
    }
};

const RoundTables& Tables()
{
    static const RoundTables tables;
    return tables;
}

using TState = std::array<std::uint64_t, 8>;

// Substitution, column shift and diffusion of `in`, then addition of `key`.
void Round(const RoundTables& t, const TState& in, const TState& key, TState& out)
{
    for (int i = 0; i < 8; ++i) {
        std::uint64_t row = key[i];
        for (int k = 0; k < 8; ++k)
            row ^= t.Table[k][(in[(i - k) & 7] >> (56 - 8 * k)) & 0xFF];
        out[i] = row;
    }
}

std::uint64_t LoadBigEndian(const unsigned char* p)
{
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | p[i];
    return word;
}

void StoreBigEndian(std::uint64_t word, unsigned char* p)
{
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<unsigned char>(word & 0xFF);
        word >>= 8;
    }
}

} // namespace

Whirlpool0::Whirlpool0()
{
    Reset();
}

Whirlpool0::~Whirlpool0()
{
    // The key derivation feeds secret bytes through here.
    OPENSSL_cleanse(fHash.data(), sizeof fHash);
    OPENSSL_cleanse(fBuffer.data(), sizeof fBuffer);
}

void Whirlpool0::Reset()
{
    fHash.fill(0);
    fBuffer.fill(0);
    fBufferUsed = 0;
    fMessageBytes = 0;
}

void Whirlpool0::AddData(QByteArrayView data)
{
    auto p = reinterpret_cast<const unsigned char*>(data.data());
    qsizetype left = data.size();
    fMessageBytes += static_cast<std::uint64_t>(left);
    while (left > 0) {
        const int take = static_cast<int>(std::min<qsizetype>(left, BlockSize - fBufferUsed));
        std::copy_n(p, take, fBuffer.begin() + fBufferUsed);
        fBufferUsed += take;
        p += take;
        left -= take;
        if (fBufferUsed == BlockSize) {
            ProcessBlock(fBuffer.data());
            fBufferUsed = 0;
        }
    }
}

QByteArray Whirlpool0::Result()
{
    // A one bit, zeros up to 32 bytes before a block end, then the message length in
    // bits as a 256-bit big-endian number.
    const std::uint64_t bytes = fMessageBytes;
    unsigned char tail[BlockSize + 32] = {};
    const int padding = 1 + (BlockSize + 31 - fBufferUsed) % BlockSize;
    tail[0] = 0x80;
    unsigned char* length = tail + padding;
    StoreBigEndian(bytes >> 61, length + 16);
    StoreBigEndian(bytes << 3, length + 24);
    AddData(QByteArrayView(reinterpret_cast<const char*>(tail), padding + 32));

    QByteArray digest(DigestSize, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        StoreBigEndian(fHash[i], reinterpret_cast<unsigned char*>(digest.data()) + 8 * i);
    Reset();
    return digest;
}

QByteArray Whirlpool0::Hash(QByteArrayView data)
{
    Whirlpool0 hash;
    hash.AddData(data);
    return hash.Result();
}

void Whirlpool0::ProcessBlock(const unsigned char* block)
{
    // Miyaguchi-Preneel over the block cipher W: H := W_H(m) xor H xor m.
    const RoundTables& t = Tables();
    TState message, key, state, next, constant{};
    for (int i = 0; i < 8; ++i) {
        message[i] = LoadBigEndian(block + 8 * i);
        key[i] = fHash[i];
        state[i] = message[i] ^ key[i];
    }
    for (int r = 1; r <= Rounds; ++r) {
        constant[0] = t.Constant[r];
        Round(t, key, constant, next);
        key = next;
        Round(t, state, key, next);
        state = next;
    }
    for (int i = 0; i < 8; ++i)
        fHash[i] ^= state[i] ^ message[i];
    OPENSSL_cleanse(message.data(), sizeof message);
    OPENSSL_cleanse(key.data(), sizeof key);
    OPENSSL_cleanse(state.data(), sizeof state);
    OPENSSL_cleanse(next.data(), sizeof next);
}
