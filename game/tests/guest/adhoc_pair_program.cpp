// One of two booted copies of the game playing lock-step pads with each other on the loopback
// air. The input's first byte is this copy's station: station 0 connects to station 1, which
// listens; its second byte, when 1, makes the copy watch its session as the main loop does,
// with the "PTPThread" worker moving the streams' data. Both join one control group, open the
// link, then play until 600 frames are agreed; each agreed frame is recorded in three words:
// this console's buttons, the peer's, and this console's stick x, the peer's in bits 8-15 and
// in bit 16 whether both slots hold the same frame of the pair. Then 0xE0, the frames agreed,
// the steps played and the link's error by the last agreed frame.
// Unwatched, a copy whose link closes stops playing; then the link's error and whether it is
// open after some frames more, in which the peer may close its end.
// Watched, a copy plays paused (both pause words set) until the watch ends its session; then
// whether the watch ended it, the message dialog's options and whether its text is the lost
// text, the worker's running mark, its thread and lock, whether every link and socket is
// closed, the link kind, the battle state's first word, the pause words, the speed setting,
// and whether both players' option rows hold the own values again.
#include "adhoc_session.h"
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/spine/game_records.h"
#include "core/spine/pause.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/adhoc_link.h"
#include "network/adhoc_lockstep.h"
#include "network/adhoc_matching.h"
#include "network/net_session.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"
#include "network/save_messages.h"
#include "script/seq_vm.h"
#include "sdk/net_adhoc.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

alignas(64) uint8_t area[0x40000];
constexpr uint32_t kFrameSleep = 16000;
// A copy alone in the group runs its clock freely, so the first copy in may be far ahead of
// the other when they meet; the later one then runs freely until it is level, while the first
// is held. Waits that span such a lead are counted in these frames (some seconds of wall time).
constexpr int32_t kCatchUpFrames = 1000000;
// An unanswered connect ends after 2 s (125 frames): a listener still held in its past answers
// none, so the connecting copy tries again until it could have caught up.
constexpr int32_t kConnectTries = kCatchUpFrames / 125;
constexpr int32_t kAgreedFrames = 600;
// Steps from the first agreed frame to the last.
constexpr int32_t kMostSteps = 6000;
constexpr int32_t kListenFrames = 30;
// Frames polled after the last agreed one, so that the peer's last offers are answered.
constexpr int32_t kDrainFrames = 120;
constexpr uint32_t kEndOfFrames = 0xE0;
constexpr int32_t kSpeedSysVar = 12;
constexpr int32_t kSpeedBeforeSession = 2;
constexpr uint32_t kOwnOptions[kNetOptionWords] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
constexpr uint32_t kPeerOptions[kNetOptionWords] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
struct Product {
  uint32_t type;
  char code[12];
};
const Product kProduct = {0, "TALVTEST1"};
const uint8_t kGroup[8] = {'P', 'A', 'I', 'R', 'G', 'R', 'P', 0};

void put(int32_t value) { result_put(static_cast<uint32_t>(value)); }

// With the worker on, the frame polls only the connection events, as in the several-console
// game.
void frame() {
  if (GamePtp.run) {
    AdhocPtpPollEvents();
  } else {
    AdhocPtpPollFrame();
  }
  sceKernelDelayThread(kFrameSleep);
}

// In the group with the other copy. A copy alone in a group runs its clock freely, so the
// first one in may wait long in its own time; the later one then runs freely until it is level.
bool join_group() {
  if (sceNetAdhocctlInit(0x2000, 8, &kProduct) < 0 || sceNetAdhocctlConnect(kGroup) < 0) return false;
  for (int32_t i = 0; i < kCatchUpFrames; ++i) {
    int32_t state = 0;
    if (sceNetAdhocctlGetState(&state) >= 0 && state == 1 && AdhocCtlPeerCount() >= 1) return true;
    sceKernelDelayThread(kFrameSleep);
  }
  return false;
}

// Polls until the link is up; false when it closed first (a connect nobody answered).
bool wait_link(const AdhocPeerLink& link, int32_t frames) {
  for (int32_t i = 0; i < frames && link.open; ++i) {
    if (AdhocCheckLinks()) return true;
    frame();
  }
  return false;
}

// Connects until the listener answers: a connect that timed out leaves the link closed with
// the time-out's error, and everything is closed before the next try.
bool connect_link() {
  for (int32_t i = 0; i < kListenFrames; ++i) frame();
  for (int32_t tries = 0; tries < kConnectTries; ++tries) {
    if (!AdhocConnectOneToOne()) return false;
    if (wait_link(GameAdhocPeers[0], kCatchUpFrames)) return true;
    if (AdhocTakeLinkError() != static_cast<int32_t>(kAdhocTimedOut)) return false;
    AdhocPtpCloseAll();
  }
  return false;
}

bool open_link(uint8_t station) {
  // Station n's MAC ends in n + 1.
  AdhocPeerLink& link = GameAdhocPeers[0];
  const uint8_t peer_mac[6] = {2, 0, 0, 0, 0, static_cast<uint8_t>(station == 0 ? 2 : 1)};
  memcpy(link.mac, peer_mac, 6);
  if (station == 0) {
    link.role = kAdhocRoleConnects;
    return connect_link();
  }
  link.role = kAdhocRoleListens;
  return AdhocListenOneToOne() && wait_link(link, kCatchUpFrames);
}

// A session as the scripts set one up: wireless mode, the one-to-one link, player 0's option
// row kept as the own values, the peer's row exchanged in, the speed setting to return to.
void start_session() {
  adhoc_session_start();
  memcpy(GameOptions.control_layouts[0], kOwnOptions, sizeof kOwnOptions);
  NetResetSession();
  memcpy(GameOptions.control_layouts[1], kPeerOptions, sizeof kPeerOptions);
  GameNetSession.exchanged = 1;
  SeqSetSysVar(kSpeedSysVar, kSpeedBeforeSession);
}

bool same_words(const uint32_t* a, const uint32_t* b, uint32_t count) { return memcmp(a, b, count * 4) == 0; }

bool everything_closed() {
  for (const AdhocPeerLink& peer : GameAdhocPeers) {
    if (peer.open || peer.port != nullptr || peer.conn != nullptr || peer.datagram_socket != 0) return false;
  }
  for (const PtpPort& port : GamePtp.ports) {
    if (port.kind != kPtpPortFree) return false;
  }
  for (const PtpConn& conn : GamePtp.conns) {
    if (conn.state != kPtpConnFree) return false;
  }
  return GameAdhocLink.flags == 0;
}

void put_session_end(bool lost) {
  put(lost);
  result_put(GameMsgRequest.options);
  put(adhoc_shown_text() == kShownLost);
  put(GamePtp.worker_running);
  put(GamePtp.worker);
  put(GamePtp.send_lock);
  put(everything_closed());
  put(AdhocGetLinkKind());
  result_put(GameBattle.battle_flags);
  put(GamePause.value);
  put(GamePause.toggle);
  result_put(GameOptions.damage_rate_setting);
  put(same_words(GameOptions.control_layouts[0], kOwnOptions, kNetOptionWords) &&
      same_words(GameOptions.control_layouts[1], kOwnOptions, kNetOptionWords));
}

// Plays until 600 frames are agreed; a watched copy also until its watch ends the session.
void play(bool watched) {
  AdhocInstallChannels();
  if (watched) {
    AdhocPtpStartWorker();
    GamePause.value = kPauseValuePaused;
    GamePause.toggle = kPauseValuePaused;
  }
  int32_t played = 0;
  int32_t step = 0;
  bool lost = false;
  // The first frame may wait for the peer to catch up.
  int32_t last_step = kCatchUpFrames;
  while (step < last_step && played < kAgreedFrames) {
    if (watched && !NetWatchLink()) {
      lost = true;
      break;
    }
    // A link its peer closed, or whose peer vanished, ends the unwatched play.
    if (!watched && !GameAdhocPeers[0].open) break;
    step += 1;
    AdhocStep();
    if (AdhocFrameReady(0) > 0) {
      PadSample own = {}, peer = {};
      const int32_t own_number = AdhocGetPadFrame(&own, 0);
      const int32_t peer_number = AdhocGetPadFrame(&peer, 1);
      result_put(own.buttons);
      result_put(peer.buttons);
      result_put(own.stick_x | peer.stick_x << 8 | (own_number == peer_number ? 1u : 0u) << 16);
      if (played == 0) last_step = step + kMostSteps;
      played += 1;
    }
    frame();
  }
  const int32_t error = AdhocTakeLinkError();
  result_put(kEndOfFrames);
  put(played);
  put(step);
  put(error);
  if (watched) {
    put_session_end(lost);
    return;
  }
  // The peer may close its end meanwhile.
  for (int32_t i = 0; i < kDrainFrames; ++i) {
    AdhocStep();
    frame();
  }
  // A peer's close is no error.
  put(AdhocTakeLinkError());
  put(GameAdhocPeers[0].open);
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t input[2] = {};
  guest_input_read(input, sizeof input);
  const uint8_t station = input[0];
  const bool watched = input[1] == 1;
  HeapInit(&MainHeap, area, sizeof area);
  AdhocPtpReset();
  AdhocLockstepReset();
  start_session();
  const bool joined = join_group();
  put(joined);
  const bool linked = joined && open_link(station);
  put(linked);
  if (linked) play(watched);
  AdhocPtpCloseAll();
  sceNetAdhocctlDisconnect();
  sceNetAdhocctlTerm();
}
