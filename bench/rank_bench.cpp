// The ranking client's ciphers and response check: Blowfish over 1 MiB recompiled (four
// rounds a run, with the key schedule) beside the same source built for the host, and one
// 1 MiB score-list response deciphered, checked and read recompiled. A request thread does
// the latter while the game waits, so it should stay within two frames (33.367 ms).
#include <benchmark/benchmark.h>
// The reference cipher that enciphers the benchmark's response.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <cstring>
#include <vector>

#include "game_rank_bench_guest_program.h"
#include "recompiled_run.h"
#include "sdk/blowfish.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr std::size_t kMiB = 1u << 20;
constexpr int64_t kRounds = 4;
constexpr char kBodyKey[] = "abcdefghij0123456789";

void put16(std::vector<u8>& out, u32 v) {
  out.push_back(static_cast<u8>(v));
  out.push_back(static_cast<u8>(v >> 8));
}

void put_int(std::vector<u8>& out, u32 tag, u32 value) {
  put16(out, tag);
  put16(out, 2);
  put16(out, value);
  put16(out, value >> 16);
}

// A score list of 144-byte entries up to 1 MiB: each item a 0x4250 marker, the entry's
// 32-bit and ten 64-bit values and a text, a 0x4260 marker; enciphered with the body key.
std::vector<u8> score_list_response() {
  std::vector<u8> body;
  put16(body, 0x8000);
  put16(body, 1);
  put_int(body, 0x0000, 0);
  const u32 entries = static_cast<u32>((kMiB - 64) / 144);
  put_int(body, 0x4200, entries);
  for (u32 n = 0; n < entries && body.size() + 144 < kMiB - 16; ++n) {
    put16(body, 0x4250);
    put16(body, 1);
    put_int(body, 0x4270, n + 1);
    for (u32 v = 0; v < 10; ++v) {
      put16(body, 0x4500 + v);
      put16(body, 3);
      for (int b = 0; b < 8; ++b) body.push_back(static_cast<u8>(n >> b));
    }
    put16(body, 0x0020);
    put16(body, 5);
    const char name[16] = "player_entry__";
    body.insert(body.end(), name, name + sizeof name);
    put16(body, 0x4260);
    put16(body, 1);
  }
  put16(body, 0x8010);
  put16(body, 1);
  while (body.size() % 8 != 0) body.push_back(4);
  BF_KEY key;
  BF_set_key(&key, sizeof kBodyKey - 1, reinterpret_cast<const unsigned char*>(kBodyKey));
  for (std::size_t at = 0; at < body.size(); at += 8) BF_ecb_encrypt(&body[at], &body[at], &key, BF_ENCRYPT);
  return body;
}

void set_mode(kelprun::Runtime& runtime, u32 mode) {
  runtime.memory.store32(recompiled_game_rank_bench_guest::symbols::sym_rank_bench_mode, mode);
}

void BM_BlowfishRecompiled(benchmark::State& state) {
  bench_support::run_recompiled_entry(state, game_rank_bench_guest_program(), 4000000000,
                                      [](kelprun::Runtime& runtime) { set_mode(runtime, 1); });
  state.SetBytesProcessed(state.iterations() * kRounds * static_cast<int64_t>(kMiB));
}
BENCHMARK(BM_BlowfishRecompiled)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BlowfishNative(benchmark::State& state) {
  std::vector<u8> data(kMiB);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<u8>(i * 7);
  BlowfishKey key;
  for (auto _ : state) {
    blowfish_set_key(&key, reinterpret_cast<const uint8_t*>(kBodyKey), sizeof kBodyKey - 1);
    for (int64_t round = 0; round < kRounds; ++round) blowfish_encrypt(&key, data.data(), static_cast<uint32_t>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(state.iterations() * kRounds * static_cast<int64_t>(kMiB));
}
BENCHMARK(BM_BlowfishNative)->Unit(benchmark::kMillisecond);

void BM_ScoreListResponseRecompiled(benchmark::State& state) {
  const std::vector<u8> body = score_list_response();
  u32 checked = 1, read = 1, entries = 0;
  bench_support::run_recompiled_entry(
      state, game_rank_bench_guest_program(), 4000000000,
      [&body](kelprun::Runtime& runtime) {
        set_mode(runtime, 2);
        test_support::put_guest_input(runtime, body);
      },
      [&](kelprun::Runtime& runtime) {
        const u32 result = game_rank_bench_guest_program().result_address;
        checked = runtime.memory.load32(result);
        read = runtime.memory.load32(result + 4);
        entries = runtime.memory.load32(result + 8);
      });
  if (checked != 0 || read != 0) state.SkipWithError("the response did not pass its check and reader");
  state.counters["entries"] = entries;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ScoreListResponseRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
