// One of three booted copies of the game playing the several-console game with each other on
// the loopback air. The input's first byte is this copy's station: station 0 hosts the room,
// stations 1 and 2 ask to join it. All three join one control group; the host sends the final
// room once both have joined; each copy then opens its links (streams and datagrams) on the
// ports of its place in the room and, for 120 frames, sends its fighter's battle state (kind 0
// every frame on the datagrams, kind 1 every 10 and kind 2 every 15 frames on the streams)
// and takes what the others sent.
// Recorded: joined, matched, then the final room (each entry's last MAC byte), the own index
// and console count, per link its role, its peer's last MAC byte, its stream port and its
// datagram port, whether every link connected; then 0xE0 and per player 0-3 the messages of
// kinds 0, 1 and 2 taken about it, whether each was that player's (kind 0 its header: player,
// mirrored when odd, no links; kinds 1 and 2 its mark and a later frame than the one before)
// and the frame of the last one taken (kinds 1 and 2; -1 none).
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "fighters/chr_tables.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "network/adhoc_state_msg.h"
#include "network/adhoc_state_store.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"
#include "sdk/net_adhoc.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "shared/fighter_object.h"

namespace {

alignas(64) uint8_t area[0x40000];
alignas(64) FighterObject fighters[kStatePlayers];
constexpr uint32_t kFrameSleep = 16000;
// A copy alone in the group runs its clock freely (as in the pair's run): waits that may span
// such a lead are counted in these frames.
constexpr int32_t kCatchUpFrames = 1000000;
constexpr int32_t kLinkFrames = 600;
// Listeners open first: the copy of own index n opens its links this many frames times n
// after matching, so that every connect finds its listener.
constexpr int32_t kOpenSpacing = 60;
constexpr int32_t kPlayFrames = 120;
constexpr int32_t kDrainFrames = 60;
constexpr int32_t kVitalsEvery = 10, kPositionsEvery = 15;
constexpr uint32_t kEndOfPhase = 0xE0;
constexpr uint32_t kMarkBase = 0x7100;
constexpr uint32_t kMirrored = 0x200000;
struct Product {
  uint32_t type;
  char code[12];
};
const Product kProduct = {0, "TALVTEST1"};
const uint8_t kGroup[8] = {'T', 'R', 'I', 'O', 'G', 'R', 'P', 0};

void put(int32_t value) { result_put(static_cast<uint32_t>(value)); }

// A frame: the streams' events, a platform call that lets owed callbacks in, the frame's
// sleep.
void frame() {
  AdhocPoll();
  AdhocCtlGetState();
  sceKernelDelayThread(kFrameSleep);
}

template <typename Done>
bool wait_for(int32_t frames, Done done) {
  for (int32_t i = 0; i < frames; ++i) {
    if (done()) return true;
    frame();
  }
  return false;
}

bool join_group() {
  if (sceNetAdhocctlInit(0x2000, 8, &kProduct) < 0 || sceNetAdhocctlConnect(kGroup) < 0) return false;
  return wait_for(kCatchUpFrames, [] { return AdhocCtlGetState() == 1 && AdhocCtlPeerCount() >= 2; });
}

bool host_room() {
  AdhocSetModeWord(kAdhocModeHost);
  if (AdhocMatchingStartHost() < 0) return false;
  AdhocSetProgress(kAdhocProgressMatching);
  if (!wait_for(kCatchUpFrames, [] { return AdhocRoomCount() == 3; })) return false;
  AdhocSendRoom(kAdhocRoomKindFinal);
  return wait_for(kCatchUpFrames, [] { return AdhocGetProgress() == kAdhocProgressMatched; });
}

bool join_room() {
  AdhocSetModeWord(kAdhocModeClient);
  if (AdhocMatchingStartClient() < 0) return false;
  AdhocSetProgress(kAdhocProgressMatching);
  if (!wait_for(kCatchUpFrames, [] { return AdhocPeerCount() > 0; })) return false;
  AdhocRequestPeer(0);
  return wait_for(kCatchUpFrames, [] { return AdhocGetProgress() == kAdhocProgressMatched; });
}

bool open_links() {
  AdhocCountLinks();
  for (int32_t i = 0; i < kOpenSpacing * GameAdhocLink.own_index; ++i) frame();
  if (!AdhocOpenLinks() || !AdhocPdpOpenAll()) return false;
  if (!wait_for(kLinkFrames, [] { return AdhocCheckLinks() == 1; })) return false;
  AdhocStateStoreOpen();
  AdhocInstallChannels();
  AdhocPtpStartWorker();
  AdhocPdpStart();
  return true;
}

void put_links() {
  for (const AdhocRoomEntry& entry : GameAdhocMatching.room) result_put(entry.mac[5]);
  put(GameAdhocLink.own_index);
  put(GameAdhocLink.console_count);
  for (const AdhocPeerLink& link : GameAdhocPeers) {
    put(link.role);
    result_put(link.mac[5]);
    result_put(link.port != nullptr ? link.port->port : 0);
    const PdpConn* datagrams = AdhocPdpRecordOf(link.datagram_socket);
    result_put(datagrams != nullptr ? static_cast<uint32_t>(datagrams->peer[6] | datagrams->peer[7] << 8) : 0);
  }
}

void add_fighters() {
  ChrTablesInit();
  for (int32_t player = 0; player < GameAdhocLink.console_count; ++player) {
    FighterObject* f = &fighters[player];
    memset(f, 0, sizeof *f);
    f->player = player;
    if (player % 2 == 1) f->state_flags |= kMirrored;
    ChrTeamLink(f, player);
    ChrSlotRegister(f);
  }
}

// What a copy took about one player: per kind the count and whether every one was the
// player's.
struct Taken {
  int32_t count[3];
  int32_t last_frame[3];
  bool right[3];
};
Taken taken[kStatePlayers];

void note(int32_t player, int32_t kind, bool right) {
  Taken& t = taken[player];
  t.count[kind] += 1;
  if (!right) t.right[kind] = false;
}

// A mark and frame number of kind 1 or 2: the player's mark, a later frame than the last.
bool in_order(int32_t player, int32_t kind, uint32_t mark, int32_t frame_number) {
  const bool later = frame_number > taken[player].last_frame[kind];
  taken[player].last_frame[kind] = frame_number;
  return later && mark == kMarkBase + static_cast<uint32_t>(player);
}

void take_all(int32_t own) {
  for (int32_t player = 0; player < GameAdhocLink.console_count; ++player) {
    if (player == own) continue;
    uint8_t header[kStateHeaderBytes];
    if (AdhocTakeStateMsg(player, header, 0)) {
      // Kinds 1 and 2 renew the header too; no fighter links another.
      note(player, 0, header[0] <= 2 && header[1] == player && header[2] == player % 2 && header[3] == 0xFF);
    }
    uint32_t vitals[12];
    if (AdhocTakeStateMsg(player, vitals, 1)) {
      note(player, 1, in_order(player, 1, vitals[0], static_cast<int32_t>(vitals[1])));
    }
    AdhocPositionRecord position;
    if (AdhocTakeStateMsg(player, &position, 2)) {
      note(player, 2, in_order(player, 2, static_cast<uint32_t>(position.facing), static_cast<int32_t>(position.position[0])));
    }
  }
}

void play() {
  const int32_t own = GameAdhocLink.own_index;
  const FighterObject* mine = &fighters[own];
  for (Taken& t : taken) {
    t = {};
    for (int32_t kind = 0; kind < 3; ++kind) {
      t.right[kind] = true;
      t.last_frame[kind] = -1;
    }
  }
  for (int32_t j = 0; j < kPlayFrames + kDrainFrames; ++j) {
    if (j < kPlayFrames) {
      AdhocSendStateLinks(own, mine);
      if (j % kVitalsEvery == 0) {
        uint32_t vitals[12] = {kMarkBase + static_cast<uint32_t>(own), static_cast<uint32_t>(j)};
        AdhocSendStateMsg1(own, vitals);
      }
      if (j % kPositionsEvery == 0) {
        const AdhocPositionRecord position = {{static_cast<float>(j), 0, 0}, static_cast<int32_t>(kMarkBase) + own};
        AdhocSendStateMsg2(own, &position);
      }
    }
    frame();
    take_all(own);
  }
  result_put(kEndOfPhase);
  for (const Taken& t : taken) {
    for (int32_t kind = 0; kind < 3; ++kind) {
      put(t.count[kind]);
      put(t.right[kind]);
      put(t.last_frame[kind]);
    }
  }
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t station = 0;
  guest_input_read(&station, 1);
  HeapInit(&MainHeap, area, sizeof area);
  GameBattle.game_mode = kGameModeWireless;
  AdhocPtpReset();
  const bool joined = join_group();
  put(joined);
  const bool matched = joined && (station == 0 ? host_room() : join_room());
  put(matched);
  if (!matched) return;
  const bool linked = open_links();
  put_links();
  put(linked);
  if (!linked) return;
  add_fighters();
  play();
  AdhocPtpTerm();
  AdhocPdpTerm();
  AdhocPtpCloseAll();
  AdhocPdpCloseAll();
  AdhocMatchingTerm();
  sceNetAdhocctlDisconnect();
  sceNetAdhocctlTerm();
}
