/*
 * Times the cryptographic work behind protected collections: testing a password, deciphering a
 * link and hashing raw bytes. Keys, verifier and ciphertext are made before each loop, so the
 * loops time just the operation itself.
 */
#include "store/crypto/Encode.h"
#include "store/crypto/EncodeMD5.h"
#include "store/crypto/PasswordVerifier.h"
#include "store/crypto/Whirlpool0.h"

#include <benchmark/benchmark.h>

// Checking a password costs one verifier computation: it should stay near 250 ms.
static void BM_PasswordVerifier(benchmark::State& state)
{
    const QString key = PasswordKeyMaterial("benchmark password");
    const QString verifier = MakePasswordVerifier(key);
    // The verifier was made from this same key, so the accepting case is measured.
    for (auto _ : state)
        benchmark::DoNotOptimize(VerifierAcceptsKey(verifier, key));
}
BENCHMARK(BM_PasswordVerifier)->Unit(benchmark::kMillisecond)->Iterations(8);

// Loading a protected collection deciphers every link once.
static void BM_DecryptLink(benchmark::State& state)
{
    const QString key = md5String("benchmark password");
    // Encrypted with the key used for decrypting below.
    const QString stored = Encrypt("https://www.example.org/some/path/to/a/page.html?query=1", key);
    for (auto _ : state)
        benchmark::DoNotOptimize(Decrypt(stored, key));
}
BENCHMARK(BM_DecryptLink)->Unit(benchmark::kMicrosecond);

static void BM_Whirlpool0(benchmark::State& state)
{
    const QByteArray data(int(state.range(0)), 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(Whirlpool0::Hash(data));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// 100 bytes shows the cost of a short call, 1 << 20 (1,048,576 bytes) the throughput.
BENCHMARK(BM_Whirlpool0)->Arg(100)->Arg(1 << 20);

BENCHMARK_MAIN();
