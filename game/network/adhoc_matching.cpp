/*
 * Brings the platform's matching service up and down for the three modes and routes its events. A
 * start clears the tables and builds the own hello, then start_service opens the library, the
 * lock, the context and the threads in that order. From then on the platform calls
 * AdhocMatchingCallback, which filters events and passes them to the mode's handler or sets them
 * aside. The shared state is GameAdhocMatching, so what the handlers read is filled in before the
 * service starts.
 */
#include "network/adhoc_matching.h"

#include "battle/battle_state.h"
#include "network/adhoc_control.h"
#include "network/adhoc_matching_tables.h"
#include "sdk/net_adhoc.h"
#include "sdk/net_adhoc_matching.h"
#include "sdk/rand.h"
#include "sdk/rtc.h"
#include "sdk/string.h"
#include "sdk/sync.h"
#include "sdk/utility.h"

namespace {

constexpr int32_t kLibraryPool = 0x20000;
constexpr int32_t kPlatformHost = 1, kPlatformClient = 2, kPlatformPair = 3;
constexpr int32_t kMembers = 5, kPairMembers = 2;
constexpr uint16_t kMatchingPort = 1;
constexpr int32_t kReceiveBuffer = 0x10000;
constexpr uint32_t kHelloInterval = 4000000, kKeepaliveInterval = 4000000, kRetryBase = 500000;
constexpr int32_t kInitialCount = 3;
constexpr int32_t kThreadPriority = 0x10, kThreadStack = 0x2000;
constexpr int32_t kNicknameParam = 1;
constexpr char kSymbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint32_t kSymbolCount = 62;

// A value 0-0x7FFFFFFF of the system generator, from three of the C library's draws.
uint32_t system_random() {
  // The draws fill bits 16-30, 1-15 and 0, so they do not overlap and the top bit stays clear.
  const uint32_t high = static_cast<uint32_t>(rand()) & 0x7FFF;
  const uint32_t middle = static_cast<uint32_t>(rand()) & 0x7FFF;
  const uint32_t low = static_cast<uint32_t>(rand()) & 0x1;
  return high << 16 | middle << 1 | low;
}

// The tables cleared and the own hello built.
void prepare(uint32_t value) {
  // Clearing comes first because it also zeroes the own hello filled in below.
  AdhocMatchingClear();
  sceUtilityGetSystemParamString(kNicknameParam, GameAdhocMatching.own.nickname, kAdhocNicknameBytes);
  GameAdhocMatching.own.nickname[kAdhocNicknameBytes - 1] = 0;
  GameAdhocMatching.own.tag = static_cast<uint32_t>(GameBattle.game_mode);
  GameAdhocMatching.own.value = value;
}

int32_t start_service(int32_t platform_mode, int32_t members, AdhocMatchHandler handler) {
  AdhocMatching& m = GameAdhocMatching;
  int32_t result = sceNetAdhocMatchingInit(kLibraryPool);
  if (result < 0) return result;
  m.lock = sceKernelCreateSema("Minfo_Sema", 0, 1, 1, nullptr);
  MatchClearSlots();
  m.handler = handler;
  uint64_t tick = 0;
  sceRtcGetCurrentTick(&tick);
  // Falls between 500000 and 1499999 with the clock: a tick of 12345678 leaves 345678 and gives
  // 845678.
  const uint32_t retry = kRetryBase + static_cast<uint32_t>(tick % 1000000);
  result = sceNetAdhocMatchingCreate(platform_mode, members, kMatchingPort, kReceiveBuffer, kHelloInterval,
                                     kKeepaliveInterval, kInitialCount, retry, AdhocMatchingCallback);
  if (result < 0) {
    AdhocMatchingTerm();
    return result;
  }
  // The callback drops events whose id differs from this field, so it is stored before the service
  // starts.
  m.context = result;
  result = sceNetAdhocMatchingStart(m.context, kThreadPriority, kThreadStack, kThreadPriority, kThreadStack,
                                    kAdhocHelloBytes, &m.own);
  if (result < 0) {
    AdhocMatchingTerm();
    return result;
  }
  m.closing = 0;
  m.state = kMatchIdle;
  return 0;
}

// The client and host starts take their handler from the mode word; any other word starts
// nothing.
void start_by_mode() {
  if (AdhocGetModeWord() == kAdhocModeClient) start_service(kPlatformClient, kMembers, AdhocClientHandler);
  if (AdhocGetModeWord() == kAdhocModeHost) start_service(kPlatformHost, kMembers, AdhocHostHandler);
}

// No target, the group name eight "0" characters until one is made or handed over.
constexpr AdhocMatching initial_matching() {
  AdhocMatching m{};
  m.target_index = -1;
  for (char& c : m.group_name) c = '0';
  return m;
}

}  // namespace

AdhocMatching GameAdhocMatching = initial_matching();

extern "C" {

void AdhocMatchingClear(void) {
  AdhocMatching& m = GameAdhocMatching;
  memset(m.peers, 0, sizeof m.peers);
  memset(&m.own, 0, sizeof m.own);
  memset(m.room, 0, sizeof m.room);
  MatchClearTarget();
}

void AdhocMatchingReset(void) {
  // The assignment below overwrites both handles, after which nothing could stop the service or
  // delete the lock.
  if (GameAdhocMatching.lock > 0 || GameAdhocMatching.context > 0) AdhocMatchingTerm();
  GameAdhocMatching = initial_matching();
}

int32_t AdhocMatchingStartClient(void) {
  prepare(0);
  start_by_mode();
  return 1;
}

int32_t AdhocMatchingStartHost(void) {
  prepare(1);
  AdhocMakeGroupName();
  // Entry 0 is the host's own. It is filled after prepare, which zeroes the room, and before the
  // service can deliver a request.
  AdhocRoomEntry& own = GameAdhocMatching.room[0];
  sceNetGetLocalEtherAddr(own.mac);
  memcpy(own.nickname, GameAdhocMatching.own.nickname, kAdhocNicknameBytes);
  own.tag = GameAdhocMatching.own.tag;
  start_by_mode();
  return 1;
}

int32_t AdhocMatchingStartPair(void) {
  prepare(0);
  start_service(kPlatformPair, kPairMembers, p2p_mode_handler);
  return 1;
}

int32_t AdhocMatchingTerm(void) {
  AdhocMatching& m = GameAdhocMatching;
  // With the handler gone the callback returns early, so late events do nothing while the service
  // and the lock are taken down.
  m.handler = nullptr;
  if (m.context > 0) {
    sceNetAdhocMatchingStop(m.context);
    sceNetAdhocMatchingDelete(m.context);
  }
  m.context = 0;
  sceNetAdhocMatchingTerm();
  if (m.lock > 0) sceKernelDeleteSema(m.lock);
  m.lock = 0;
  m.lock_holder = 0;
  m.lock_depth = 0;
  return 0;
}

void AdhocMakeGroupName(void) {
  // The divisor is 34636833 + 1, so the largest draw, 2147483647, gives index 61; without the + 1
  // it would give 62, the string's terminating zero.
  for (char& c : GameAdhocMatching.group_name) c = kSymbols[system_random() / (0x7FFFFFFFu / kSymbolCount + 1)];
}

void AdhocMatchingCallback(int32_t id, int32_t event, const uint8_t* mac, int32_t length, const void* option) {
  const AdhocMatching& m = GameAdhocMatching;
  if (m.handler == nullptr || id != m.context || mac == nullptr) return;
  // The handlers compare the length with an exact size before reading, so a null option sent with
  // length 136 becomes length 0 and is not dereferenced.
  if (length < 0 || (length > 0 && option == nullptr)) length = 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(option);
  if (MatchHeldHere()) {
    MatchDefer(event, mac, length, bytes);
    return;
  }
  m.handler(event, mac, length, bytes);
}

}  // extern "C"
