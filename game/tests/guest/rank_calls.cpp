// Guest entry points that the ranking fuzzers call one at a time: the server information
// document, a response checked and read, a temporary password and the token built from it.
// The client's heap counts its blocks, so a caller can see that every block came back.
#include <stdint.h>

#include "guest_test.h"
#include "network/rank_cipher.h"
#include "network/rank_client.h"
#include "network/rank_records.h"
#include "network/rank_results.h"
#include "network/rank_ssinfo.h"
#include "network/rank_token.h"
#include "network/rank_transport.h"
#include "sdk/string.h"

namespace {

alignas(8) uint8_t heap_area[0x180000];
uint32_t heap_used = 0;
int32_t blocks = 0;
BlowfishKey body_key, token_key;

// Blocks from the bottom up, given back all at once when the last is freed.
void* counted_alloc(uint32_t size) {
  const uint32_t bytes = (size + 7) & ~7u;
  if (bytes > sizeof heap_area - heap_used) return nullptr;
  heap_used += bytes;
  ++blocks;
  return heap_area + heap_used - bytes;
}

void counted_free(void*) {
  if (--blocks == 0) heap_used = 0;
}

}  // namespace

extern "C" {

void rank_calls_setup(void) {
  static const char kBodyKey[] = "abcdefghij0123456789", kTokenKey[] = "0123456789abcdef";
  rkgBlowfishInit(reinterpret_cast<const uint8_t*>(kBodyKey), 20, &body_key);
  rkgBlowfishInit(reinterpret_cast<const uint8_t*>(kTokenKey), 16, &token_key);
  GameRankClient = RankClient{counted_alloc, counted_free, &body_key, &token_key, nullptr, 0};
  RankResetSsInfo();
}

// The document as the server sends it, decoded and read as its request's completion does;
// its texts freed again. The client's blocks still held.
int32_t rank_ssinfo_input(const char* text, uint32_t length) {
  RankDecodeSsInfo(text, length);
  RankResetSsInfo();
  return blocks;
}

// A response of an operation in a block of the client's heap, as the request's reader holds
// it: deciphered when asked, checked and read, then given back with rkgFreeResponse with any
// password it brought. The client's blocks still held.
int32_t rank_response_input(int32_t operation, uint8_t* body, uint32_t length, int32_t ciphered) {
  uint8_t* response = static_cast<uint8_t*>(rkgMemAlloc(length));
  if (response == nullptr) return blocks;
  memcpy(response, body, length);
  GameRankClient.response = response;
  if (RankOpenResponse(response, length, ciphered) == 0) {
    RankReadResponse(operation, response, length, &GameRankClient.result);
  }
  rkgFreeResponse();
  rkgDropTmpPasswd();
  return blocks;
}

// A password record taken, then a token built from it at `now`; the password freed again.
// The client's blocks still held.
int32_t rank_password_input(uint8_t* data, uint32_t length, uint32_t now_low, uint32_t now_high) {
  uint8_t token[kRankTokenBytes];
  rkgSetTmpPasswd(data, length);
  RankBuildToken(static_cast<uint64_t>(now_high) << 32 | now_low, token);
  rkgDropTmpPasswd();
  return blocks;
}

// Names every entry, so the link keeps them.
void test_main(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(rank_calls_setup),
                                 reinterpret_cast<const void*>(rank_ssinfo_input),
                                 reinterpret_cast<const void*>(rank_response_input),
                                 reinterpret_cast<const void*>(rank_password_input)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
