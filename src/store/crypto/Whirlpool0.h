#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

// Whirlpool-0, the first (2000) form of the Whirlpool hash: 512-bit digest, its own
// original S-box and the circulant matrix 1, 1, 3, 1, 5, 8, 9, 5. Enciphered fields
// derive their keys with it, so it must stay this exact variant (neither Whirlpool-T
// nor the final ISO Whirlpool give the same digests).
class Whirlpool0
{
public:
    static constexpr int DigestSize = 64;
    static constexpr int BlockSize = 64;

    Whirlpool0();
    ~Whirlpool0();
    Whirlpool0(const Whirlpool0&) = delete;
    Whirlpool0& operator=(const Whirlpool0&) = delete;

    // Feeds more message bytes; may be called any number of times.
    void AddData(QByteArrayView data);
    // Pads the message, returns its 64-byte digest and starts a new message.
    QByteArray Result();

    static QByteArray Hash(QByteArrayView data);

private:
    void Reset();
    void ProcessBlock(const unsigned char* block);

    std::array<std::uint64_t, 8> fHash;
    std::array<unsigned char, BlockSize> fBuffer;
    int fBufferUsed;
    std::uint64_t fMessageBytes;
};
