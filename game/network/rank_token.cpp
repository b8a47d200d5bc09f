/*
 * Builds the token that proves a client holds the current temporary password, and replaces that
 * password when an answer brings a new one. Both directions share the client's token key, password
 * and tick: rkgSetTmpPasswd stores password and tick together, and RankBuildToken later counts its
 * seconds from that tick.
 */
#include "network/rank_token.h"

#include "network/rank_cipher.h"
#include "network/rank_client.h"
#include "network/rank_codes.h"
#include "sdk/format.h"
#include "sdk/rtc.h"
#include "sdk/string.h"

namespace {

constexpr uint64_t kTicksPerSecond = 1000000;

// The low seven bits modulo 52 choose a to z, then A to Z. Values from 52 wrap round: 60 becomes
// 8, which is "i".
char letter(uint32_t bits) {
  const uint32_t v = (bits & 0x7F) % 52;
  return static_cast<char>(v < 26 ? 'a' + v : 'A' + v - 26);
}

uint64_t current_tick(void) {
  uint64_t tick = 0;
  sceRtcGetCurrentTick(&tick);
  return tick;
}

}  // namespace

extern "C" {

int32_t RankBuildToken(uint64_t now, uint8_t* buffer) {
  const RankClient& client = GameRankClient;
  if (now < client.tmp_tick) return kRankErrClockBack;
  uint64_t seconds = (now - client.tmp_tick) / kTicksPerSecond;
  if (seconds > kRankTokenMaxSeconds) seconds = kRankTokenMaxSeconds;
  const char* password = client.tmp_password != nullptr ? client.tmp_password : "";
  const uint32_t saved = static_cast<uint32_t>(client.tmp_tick), current = static_cast<uint32_t>(now);
  char text[kRankTokenBytes + 16];
  // Measured before anything is written: the password may be as long as the server made it.
  const int length = snprintf(text, sizeof text, "%c%c%c%c%u%s", letter(saved), letter(saved >> 7), letter(current),
                              letter(current >> 7), static_cast<unsigned>(seconds), password);
  // snprintf returns the length the whole text would have had, so a text cut by the local buffer
  // is refused here too.
  if (length < 0 || length > kRankTokenTextMax) return kRankErrNotOwn;
  // Rounds text and terminator up to whole 8-byte blocks. The longest text, 44 characters, gives
  // 48 bytes with three padding bytes of 3; 23 characters give 24 bytes and no padding.
  const uint32_t size = (static_cast<uint32_t>(length) + 1 + 7) & ~7u;
  const uint32_t padding = size - static_cast<uint32_t>(length) - 1;
  memcpy(buffer, text, static_cast<uint32_t>(length) + 1);
  memset(buffer + length + 1, static_cast<int>(padding), padding);
  rkgEncrypt(client.token_key, buffer, size);
  return static_cast<int32_t>(size);
}

int32_t MakeTmpPasswd(uint8_t* buffer) { return RankBuildToken(current_tick(), buffer); }

int32_t rkgSetTmpPasswd(uint8_t* data, uint32_t length) {
  RankClient& client = GameRankClient;
  rkgDecrypt(client.token_key, data, length);
  const char* text = reinterpret_cast<const char*>(data);
  const uint32_t end = strnlen(text, length);
  const void* underscore = memchr(text, '_', end);
  if (underscore == nullptr) return kRankErrMalformed;
  const uint32_t from = static_cast<uint32_t>(static_cast<const char*>(underscore) - text);
  char* copy = static_cast<char*>(rkgMemAlloc(end - from + 1));
  if (copy == nullptr) return kRankErrAlloc;
  memcpy(copy, text + from, end - from);
  copy[end - from] = '\0';
  // The old password is released only once its replacement is complete, which keeps it usable
  // after a failed allocation.
  rkgMemFree(client.tmp_password);
  client.tmp_password = copy;
  client.tmp_tick = current_tick();
  return 0;
}

}  // extern "C"
