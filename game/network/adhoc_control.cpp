/*
 * Starts and stops the ad hoc libraries and moves the console between the lobby group, matching
 * and the private group, all through the shared GameAdhocControl. A move takes two calls: one
 * issues a connect or disconnect, whose event AdhocCtlHandler records as a bit; then
 * AdhocCtlRequest or AdhocCtlAfterConnect, whose codes equal the progress values, sees the bit,
 * checks the library's state and sets the next progress. AdhocStart comes first, with the mode
 * word already set, because it chooses the matching entries.
 */
#include "network/adhoc_control.h"

#include "battle/battle_state.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "network/adhoc_state_msg.h"
#include "network/ptp_transport.h"
#include "sdk/net.h"
#include "sdk/net_adhoc.h"
#include "sdk/string.h"

// The handler id starts at -1 because AdhocNetTerm treats 0 and up as an installed handler.
AdhocControl GameAdhocControl = {0, {}, nullptr, nullptr, 0, 0, -1, 0, 0};

namespace {

constexpr int32_t kNetPool = 0x60000, kNetPriority = 8, kNetStack = 0x1000;
constexpr int32_t kCtlStack = 0x2000, kCtlPriority = 8;
constexpr int32_t kSubModeAlternate = 2;
constexpr int32_t kRequestPrivate = 10, kRequestScan = 12, kRequestGiveUp = 13;
constexpr int32_t kAfterLobby = 5, kAfterPrivate = 11;
constexpr int32_t kNoEvent = -1, kNoState = -2;

void fail(int32_t code) {
  GameAdhocControl.events |= kAdhocEventError;
  GameAdhocControl.last_error = code;
}

void workers_off() {
  GamePtp.frame_polling = 0;
  GamePtp.run = 0;
}

// The lobby group by mode word: the pair's (also for words other than 1-3), the several
// consoles', or the pair's while the game sub-mode is 2.
const char* lobby_group() {
  const int32_t mode = GameAdhocControl.mode_word;
  if (mode == kAdhocModeHost || mode == kAdhocModeClient) return "QRN7mlt";
  if (mode == kAdhocModePair && GameBattle.game_sub_mode == kSubModeAlternate) return "QRN7sit";
  return "QRN7p2p";
}

void install_mode_entries() {
  AdhocControl& c = GameAdhocControl;
  c.stop_matching = AdhocMatchingTerm;
  switch (c.mode_word) {
    case kAdhocModePair: c.start_matching = AdhocMatchingStartPair; break;
    case kAdhocModeHost: c.start_matching = AdhocMatchingStartHost; break;
    case kAdhocModeClient: c.start_matching = AdhocMatchingStartClient; break;
    default:
      c.start_matching = nullptr;
      c.stop_matching = nullptr;
      break;
  }
}

}  // namespace

extern "C" {

int32_t AdhocGetProgress(void) { return GameAdhocControl.progress; }
// Progress is kept in 8 bits, so 256 would read back as 0.
void AdhocSetProgress(int32_t value) { GameAdhocControl.progress = static_cast<uint8_t>(value); }
int32_t AdhocGetModeWord(void) { return GameAdhocControl.mode_word; }
void AdhocSetModeWord(int32_t mode) { GameAdhocControl.mode_word = mode; }

int32_t AdhocStart(int32_t type, const char* code) {
  AdhocMatchingReset();
  AdhocClearLink();
  for (AdhocPeerLink& link : GameAdhocPeers) {
    memset(&link, 0, sizeof link);
    // After the memset the role is 0, which is kAdhocRoleListens, so an unused link must get -1
    // explicitly.
    link.role = kAdhocRoleNone;
  }
  AdhocProduct& product = GameAdhocControl.product;
  memset(&product, 0, sizeof product);
  product.type = type;
  if (code != nullptr) strncpy(product.code, code, kAdhocProductCodeBytes);
  const int32_t result = AdhocNetInit(&product);
  // This has to follow AdhocNetInit, which sets both entries to null when it succeeds.
  install_mode_entries();
  return result;
}

// Each step runs only if the one before gave no negative result. A failure, say -5 from
// sceNetAdhocInit, skips the rest, is kept as the last error and becomes a return of 0;
// AdhocNetTerm leaves the event bits alone, so AdhocCtlTakeError can still return the -5.
int32_t AdhocNetInit(const AdhocProduct* product) {
  AdhocControl& c = GameAdhocControl;
  AdhocCtlClearEvents();
  int32_t result = sceNetInit(kNetPool, kNetPriority, kNetStack, kNetPriority, kNetStack);
  if (result >= 0) result = sceNetAdhocInit();
  if (result >= 0) result = sceNetAdhocctlInit(kCtlStack, kCtlPriority, product);
  if (result >= 0) {
    result = sceNetAdhocctlAddHandler(AdhocCtlHandler, nullptr);
    if (result >= 0) c.handler_id = result;
  }
  if (result < 0) {
    fail(result);
    AdhocNetTerm();
    return 0;
  }
  c.start_matching = nullptr;
  c.stop_matching = nullptr;
  c.progress = kAdhocProgressNone;
  workers_off();
  return 1;
}

void AdhocNetTerm(void) {
  AdhocControl& c = GameAdhocControl;
  // The handler goes first, while its library is still up, then the libraries in reverse order of
  // their start. The -1 keeps a second call from deleting the handler again.
  if (c.handler_id >= 0) {
    sceNetAdhocctlDelHandler(c.handler_id);
    c.handler_id = -1;
  }
  sceNetAdhocctlTerm();
  sceNetAdhocTerm();
  sceNetTerm();
  workers_off();
}

void AdhocShutdown(void) {
  AdhocStateStoreTerm();
  AdhocClearLink();
  AdhocNetTerm();
}

void AdhocCtlHandler(int32_t event, int32_t error, void*) {
  static constexpr uint32_t kBits[] = {kAdhocEventError, kAdhocEventConnected, kAdhocEventDisconnected,
                                       kAdhocEventScanDone, kAdhocEventGameMode};
  if (event < 0 || event > 4) return;
  GameAdhocControl.events |= kBits[event];
  GameAdhocControl.last_error = event == 0 ? error : 0;
}

int32_t AdhocCtlJoinLobby(void) {
  // Old bits go before the connect, so that AdhocCtlAfterConnect waits for this attempt's event.
  AdhocCtlClearEvents();
  uint8_t name[kAdhocGroupNameBytes] = {};
  memcpy(name, lobby_group(), 7);
  if (sceNetAdhocctlConnect(name) < 0) {
    AdhocSetProgress(kAdhocProgressNone);
    return 0;
  }
  AdhocSetProgress(kAdhocProgressLobbyIssued);
  return 1;
}

// Returns -1 while no error or disconnect event is noted and -2 when the state query fails.
// Progress moves only once the state reads disconnected. After AdhocCtlDisconnect(6) the progress
// is 10; code 10 then connects to the group named in GameAdhocMatching and gives 11, or 0 if the
// connect is refused.
int32_t AdhocCtlRequest(int32_t code) {
  if ((GameAdhocControl.events & (kAdhocEventError | kAdhocEventDisconnected)) == 0) return kNoEvent;
  int32_t state = 0;
  const int32_t queried = sceNetAdhocctlGetState(&state);
  if (queried < 0) return kNoState;
  if (state != kAdhocctlDisconnected) return queried;
  if (code == kRequestScan) AdhocSetProgress(kAdhocProgressScan);
  if (code == kRequestGiveUp) AdhocSetProgress(kAdhocProgressNone);
  if (code != kRequestPrivate) return queried;
  const int32_t result = sceNetAdhocctlConnect(reinterpret_cast<const uint8_t*>(GameAdhocMatching.group_name));
  AdhocSetProgress(result < 0 ? kAdhocProgressNone : kAdhocProgressPrivateIssued);
  return result;
}

int32_t AdhocCtlAfterConnect(int32_t code) {
  if ((GameAdhocControl.events & (kAdhocEventError | kAdhocEventConnected)) == 0) return kNoEvent;
  int32_t state = 0;
  const int32_t queried = sceNetAdhocctlGetState(&state);
  if (queried < 0) return kNoState;
  if (state != kAdhocctlConnected) return queried;
  if (code == kAfterLobby) {
    // A mode word without a matching entry counts as a failed start. The failure shows in the
    // progress (8) and not in the return value, which is still the query's.
    const int32_t started = GameAdhocControl.start_matching != nullptr ? GameAdhocControl.start_matching() : -1;
    AdhocSetProgress(started < 0 ? kAdhocProgressAfterConnectFailed : kAdhocProgressMatching);
  } else if (code == kAfterPrivate) {
    AdhocSetProgress(kAdhocProgressInPrivate);
  }
  return queried;
}

int32_t AdhocCtlDisconnect(int32_t reason) {
  AdhocCtlClearEvents();
  if ((reason == 6 || reason == 8 || reason == 9) && GameAdhocControl.stop_matching != nullptr) {
    GameAdhocControl.stop_matching();
  }
  const int32_t result = sceNetAdhocctlDisconnect();
  // A refused disconnect leaves the progress as it was, although the events are cleared and
  // matching may already be stopped.
  if (result < 0) return result;
  if (reason == 6) AdhocSetProgress(kAdhocProgressLeftLobby);
  if (reason == 7) AdhocSetProgress(kAdhocProgressLeftReason7);
  if (reason == 8 || reason == 9) AdhocSetProgress(kAdhocProgressLeftReason8);
  return result;
}

int32_t AdhocCtlTakeError(void) {
  if ((GameAdhocControl.events & kAdhocEventError) == 0) return 0;
  GameAdhocControl.events &= ~static_cast<uint32_t>(kAdhocEventError);
  return GameAdhocControl.last_error;
}

void AdhocCtlClearEvents(void) {
  GameAdhocControl.events = 0;
  GameAdhocControl.last_error = 0;
}

int32_t AdhocCtlGetState(void) {
  int32_t state = 0;
  return sceNetAdhocctlGetState(&state) >= 0 ? state : 0;
}

void AdhocSetScriptFlags(uint32_t bits) { GameAdhocControl.script_flags |= bits; }
void AdhocClearScriptFlags(uint32_t bits) { GameAdhocControl.script_flags &= ~bits; }
int32_t AdhocTestScriptFlags(uint32_t bits) { return (GameAdhocControl.script_flags & bits) != 0 ? 1 : 0; }

}  // extern "C"
