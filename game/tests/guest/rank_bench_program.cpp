// The ranking client's work for the benchmark (bench/rank_bench.cpp): rank_bench_mode (set by
// the benchmark before the run; 0 in the Linux build, which does nothing) picks Blowfish over
// 1 MiB, kRankBenchRounds times, or one score-list response that the benchmark left in the
// input area (a byte count, then the body enciphered with kRankBenchBodyKey): deciphered,
// checked and read into its result record.
#include "guest_input.h"
#include "guest_test.h"
#include "network/rank_cipher.h"
#include "network/rank_client.h"
#include "network/rank_results.h"
#include "network/rank_transport.h"
#include "sdk/string.h"

extern "C" {
unsigned rank_bench_mode;
}

namespace {

constexpr uint32_t kCipherBytes = 1u << 20;
constexpr uint32_t kRankBenchRounds = 4;
constexpr char kRankBenchBodyKey[] = "abcdefghij0123456789";
enum Mode : unsigned { kNone = 0, kCipher = 1, kResponse = 2 };

alignas(8) uint8_t area[kCipherBytes];
BlowfishKey key;
// The result record's heap: one block.
alignas(8) uint8_t record_area[2 * kCipherBytes];

void* record_alloc(uint32_t size) { return size <= sizeof record_area ? record_area : nullptr; }

void record_free(void*) {}

void set_key(void) {
  rkgBlowfishInit(reinterpret_cast<const uint8_t*>(kRankBenchBodyKey), sizeof kRankBenchBodyKey - 1, &key);
}

void cipher_rounds(void) {
  set_key();
  for (uint32_t i = 0; i < kCipherBytes; ++i) area[i] = static_cast<uint8_t>(i * 7);
  for (uint32_t round = 0; round < kRankBenchRounds; ++round) rkgEncrypt(&key, area, kCipherBytes);
  result_put(area[0] | area[kCipherBytes - 1] << 8);
}

void response(void) {
  set_key();
  uint8_t* input = reinterpret_cast<uint8_t*>(GUEST_INPUT_ADDRESS);
  uint32_t length;
  memcpy(&length, input, 4);
  if (length > GUEST_INPUT_BYTES - 4) return;
  uint8_t* body = input + 4;
  // As the request's reader opens it: deciphered with the body key, then checked.
  GameRankClient.body_key = &key;
  const int32_t checked = RankOpenResponse(body, length, 1);
  result_put(static_cast<uint32_t>(checked));
  if (checked != 0) return;
  GameRankClient.alloc = record_alloc;
  GameRankClient.free = record_free;
  void* record = nullptr;
  result_put(static_cast<uint32_t>(RankReadResponse(kRankOpGetScoreList, body, length, &record)));
  result_put(record != nullptr ? static_cast<uint32_t>(static_cast<const RankScoreList*>(record)->count) : 0);
}

}  // namespace

extern "C" void test_main(void) {
  if (rank_bench_mode == kCipher) cipher_rounds();
  if (rank_bench_mode == kResponse) response();
}
