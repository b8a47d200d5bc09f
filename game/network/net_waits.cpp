// The session's small exchanges the scripts poll frame by frame: the settings check, READY,
// the choices and values with their guard words, the match options, and the countdown every
// wait shares (each call counts it down by one; a wait that runs out gives -1).
#include "battle/battle_state.h"
#include "core/base/game_rand.h"
#include "core/spine/game_records.h"
#include "effects/common/eft_rand.h"
#include "network/adhoc_link.h"
#include "network/net_messages.h"
#include "network/net_session.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kSessionChannel = 0;
constexpr int32_t kNotYet = -2;
constexpr int32_t kHighestChoice = 2, kHighestRule = 51, kSecondSideRule = 26;
constexpr int32_t kTripleBytes = 12, kAnswerBytes = 4;
constexpr char kReady[8] = {'R', 'E', 'A', 'D', 'Y', 0, 0, 0};
constexpr int32_t kGuards[4] = {0, 1, 2, 3};

bool in_use(int32_t link) { return GameAdhocPeers[link].role != kAdhocRoleNone; }
bool closed(int32_t link) { return !GameAdhocPeers[link].open; }

// True when the countdown ran out.
bool expired() { return --GameNetStores.countdown <= 0; }

int32_t send(const void* message, int32_t length) {
  return AdhocPtpSendAll(message, length, 0, kSessionChannel);
}

void clear_pending() {
  for (AdhocPeerLink& peer : GameAdhocPeers) peer.session_pending = 0;
}

// Link 0's last payload once it holds one of `length` bytes: -1 out of time or closed, 0 none
// yet (a payload of another length is dropped), 1 copied into `out`.
int32_t take_link0(void* out, int32_t length) {
  if (expired() || closed(0)) return -1;
  AdhocPeerLink& peer = GameAdhocPeers[0];
  if (!peer.session_pending) return 0;
  peer.session_pending = 0;
  if (GameNetStores.last_length[0] != length) return 0;
  memcpy(out, GameNetStores.last[0], length);
  return 1;
}

bool choice_ready(const NetChoiceMsg& msg) {
  return memcmp(msg.guards, kGuards, sizeof kGuards) == 0 && msg.choice >= 0 && msg.choice <= kHighestChoice;
}

// -1 when a link in use is closed or refused with -1; each received value is taken once.
int32_t values_refused() {
  for (int32_t link = 0; link < kNetPeerLinks; ++link) {
    if (!in_use(link)) continue;
    if (closed(link)) return -1;
    NetValueMsg& msg = GameNetStores.values[link];
    if (msg.type == kNetMsgValue && msg.value == -1) {
      msg.type = 0;
      return -1;
    }
  }
  return 0;
}

}  // namespace

extern "C" {

void NetSetCountdown(int32_t frames) { GameNetStores.countdown = frames; }
int32_t NetCountDown(void) { return expired() ? -1 : 0; }

int32_t NetSendSettings(void) {
  const uint32_t triple[3] = {GameOptions.settings_word, GameOptions.time_option, GameOptions.damage_rate_setting};
  return send(triple, sizeof triple);
}

int32_t NetCheckSettings(void) {
  int32_t triple[3];
  const int32_t taken = take_link0(triple, kTripleBytes);
  if (taken <= 0) return taken;
  // Each word against the same setting: the first and the speed against this console's own,
  // the second against what the host's setup carried of it.
  const bool same = static_cast<uint32_t>(triple[0]) == GameOptions.settings_word &&
                    triple[1] == GameNetStores.host_settings[0] &&
                    static_cast<uint32_t>(triple[2]) == GameOptions.damage_rate_setting;
  const int32_t answer = same ? 1 : 0;
  send(&answer, sizeof answer);
  if (!same) NetCountMismatch();
  return same ? 1 : -1;
}

int32_t NetWaitAnswer(void) {
  int32_t answer;
  const int32_t taken = take_link0(&answer, kAnswerBytes);
  if (taken <= 0) return taken;
  if (answer != 1) NetCountMismatch();
  return answer == 1 ? 1 : -1;
}

void NetSendReady(void) {
  NetReadyMsg msg = {kNetMsgReady, {}};
  memcpy(msg.text, kReady, sizeof kReady);
  send(&msg, sizeof msg);
}

int32_t NetCheckReady(void) {
  if (expired()) return -1;
  bool all = true;
  for (int32_t link = 0; link < kNetPeerLinks; ++link) {
    if (!in_use(link)) continue;
    if (closed(link)) return -1;
    AdhocPeerLink& peer = GameAdhocPeers[link];
    if (!peer.session_pending) {
      all = false;
    } else if (memcmp(GameNetStores.ready[link].text, kReady, sizeof kReady) != 0) {
      peer.session_pending = 0;
      all = false;
    }
  }
  if (!all) return 0;
  // Every console starts the battle from the same random state.
  MathSeedRandom(0);
  EftRandReset();
  NetClearReady();
  clear_pending();
  return 1;
}

void NetClearReady(void) { memset(GameNetStores.ready, 0, sizeof GameNetStores.ready); }

void NetSendChoice(int32_t choice) {
  const NetChoiceMsg msg = {kNetMsgChoice, choice, {0, 1, 2, 3}};
  send(&msg, sizeof msg);
}

int32_t NetCheckChoices(int32_t start) {
  if (expired()) return -1;
  bool all = true;
  int32_t largest = start;
  for (int32_t link = 0; link < kNetPeerLinks; ++link) {
    if (!in_use(link)) continue;
    if (closed(link)) return -1;
    AdhocPeerLink& peer = GameAdhocPeers[link];
    const NetChoiceMsg& msg = GameNetStores.choices[link];
    if (!peer.session_pending || !choice_ready(msg)) {
      peer.session_pending = 0;
      all = false;
    } else if (msg.choice > largest) {
      largest = msg.choice;
    }
  }
  if (!all) return kNotYet;
  clear_pending();
  return largest;
}

void NetResetChoices(void) {
  memset(GameNetStores.choices, 0, sizeof GameNetStores.choices);
  NetSetCountdown(kNetChoiceFrames);
}

void NetSendValue(int32_t value) {
  const NetValueMsg msg = {kNetMsgValue, value, {1, 2, 3}};
  send(&msg, sizeof msg);
}

int32_t NetCheckValues(void) {
  for (int32_t link = 0; link < kNetPeerLinks; ++link) {
    if (!in_use(link)) continue;
    if (closed(link)) return -1;
    NetValueMsg& msg = GameNetStores.values[link];
    if (msg.type != kNetMsgValue) continue;
    msg.type = 0;
    if (msg.value == -1) return -1;
  }
  return 1;
}

int32_t NetTakeHostValue(void) {
  if (values_refused() < 0) return -1;
  NetValueMsg& msg = GameNetStores.values[0];
  if (msg.type != kNetMsgValue) return kNotYet;
  msg.type = 0;
  return msg.value;
}

int32_t NetPeer0State(void) {
  if (closed(0)) return -1;
  return GameAdhocPeers[0].session_pending ? 1 : 0;
}

void NetClearOptionsState(void) { memset(&GameNetStores.options, 0, sizeof GameNetStores.options); }

void NetSendOptions(int32_t type) {
  if (type == kNetMsgOptionsConfirmed) {
    const int32_t msg[5] = {kNetMsgOptionsConfirmed, 0, 0, 1, 1};
    send(msg, sizeof msg);
    return;
  }
  const int32_t rule = GameBattle.rule_id;
  if (type != kNetMsgHostOptions && type != kNetMsgGuestOptions) return;
  if (type == kNetMsgHostOptions && rule > kHighestRule) return;
  NetOptionsMsg msg = {type, -1, -1, -1, {}, GameOptions.partner_switch};
  if (type == kNetMsgHostOptions) {
    msg.rule = rule;
    msg.side = rule >= kSecondSideRule ? 1 : 0;
    msg.speed = static_cast<int32_t>(GameOptions.damage_rate_setting);
  }
  memcpy(msg.options, GameNetSession.own_options, sizeof msg.options);
  send(&msg, sizeof msg);
}

int32_t NetOptionsState(void) {
  if (closed(0)) return -1;
  const uint32_t bits = GameNetStores.options.bits;
  return (bits & kNetOptionsHost) != 0 ? static_cast<int32_t>(bits) : 0;
}

void NetApplyOwnOptions(void) {
  if (GameBattle.game_mode != kGameModeWireless || (GameBattle.battle_flags & kBattleFlagFourPlayers) == 0) return;
  const int32_t own = AdhocGetOwnIndex();
  if (own < 0 || own >= kNetPlayers) return;
  memcpy(GameOptions.control_layouts[own], GameNetSession.own_options, sizeof GameNetSession.own_options);
}

}  // extern "C"
