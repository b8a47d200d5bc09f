// The game's matching on the booted kernel, this copy being station 0 of an air whose station
// 1 the test plays. The input's first byte picks the run:
// 0 tables: events handed to the handlers directly: group names, final rooms (short, without
//   this console, with a MAC twice, then playable), a nickname without an end, an accept
//   whose group name is not eight symbols, a host's room filled, refusing and packed.
// 1 pair: this console asks the test station and is accepted.
// 2 host: the test station asks this console, which sends it the final room.
// 3 full host: the room holds four members; the test station's request is refused.
// 4 client: this console asks the test station's room and gets the final room.
// 5 control: the control layer's order with a pair: the lobby group of sub-mode 2, matching,
//   the private group; a request without its event, an error taken twice, a disconnect that
//   keeps matching.
// 6 no air: the start as the console without a network answers it.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "sdk/net_adhoc.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

alignas(64) uint8_t area[0x10000];
constexpr uint32_t kFrameSleep = 16000;
constexpr int32_t kWaitFrames = 400;
constexpr uint32_t kEndOfPhase = 0xE0;
constexpr uint8_t kOwnMac[6] = {2, 0, 0, 0, 0, 1};
constexpr uint8_t kPeerMac[6] = {2, 0, 0, 0, 0, 2};
constexpr int32_t kTag = 7;
struct Product {
  uint32_t type;
  char code[12];
};
const Product kProduct = {0, "TALVTEST1"};
const uint8_t kGroup[8] = {'T', 'E', 'S', 'T', 'G', 'R', 'P', 0};

void put(int32_t value) { result_put(static_cast<uint32_t>(value)); }

bool join_group() {
  if (sceNetAdhocctlInit(0x2000, 8, &kProduct) < 0 || sceNetAdhocctlConnect(kGroup) < 0) return false;
  for (int32_t frame = 0; frame < 100; ++frame) {
    int32_t state = 0;
    if (sceNetAdhocctlGetState(&state) >= 0 && state == 1) return true;
    sceKernelDelayThread(kFrameSleep);
  }
  return false;
}

// A frame: the platform call that lets owed callbacks in, then the frame's sleep.
void frame() {
  int32_t state = 0;
  sceNetAdhocctlGetState(&state);
  sceKernelDelayThread(kFrameSleep);
}

template <typename Done>
bool wait_for(Done done) {
  for (int32_t i = 0; i < kWaitFrames; ++i) {
    if (done()) return true;
    frame();
  }
  return false;
}

void mac_of(uint8_t* mac, uint8_t last) {
  const uint8_t base[6] = {2, 0, 0, 0, 0x10, last};
  memcpy(mac, base, 6);
}

AdhocHello hello_of(const char* name, uint32_t tag) {
  AdhocHello hello = {};
  strcpy(hello.nickname, name);
  hello.tag = tag;
  return hello;
}

void put_links() {
  for (const AdhocPeerLink& link : GameAdhocPeers) {
    put(link.role);
    result_put(link.mac[5]);
  }
}

void put_room() {
  for (const AdhocRoomEntry& entry : GameAdhocMatching.room) result_put(entry.mac[5]);
}

void put_group_name() {
  for (const char c : GameAdhocMatching.group_name) result_put(static_cast<uint8_t>(c));
}

void final_room(AdhocRoomMsg& message, const uint8_t (&lasts)[4]) {
  memset(&message, 0, sizeof message);
  message.kind = kAdhocRoomKindFinal;
  for (int32_t i = 0; i < 4; ++i) {
    if (lasts[i] == 1) {
      memcpy(message.room[i].mac, kOwnMac, 6);
    } else if (lasts[i] != 0) {
      mac_of(message.room[i].mac, lasts[i]);
    }
  }
}

void rooms_run() {
  uint8_t sender[6];
  mac_of(sender, 0x20);
  AdhocSetModeWord(kAdhocModeClient);
  static AdhocRoomMsg message;
  // Short, without this console, with this console twice, with a MAC twice, playable.
  const uint8_t rooms[][4] = {{0x21, 0x22, 1, 0x24}, {0x21, 0x22, 0x23, 0x24}, {1, 0x22, 1, 0},
                              {0x21, 0x21, 1, 0}, {0x21, 0x22, 1, 0x24}};
  const int32_t lengths[] = {567, 568, 568, 568, 568};
  for (int32_t i = 0; i < 5; ++i) {
    final_room(message, rooms[i]);
    AdhocClientHandler(11, sender, lengths[i], reinterpret_cast<const uint8_t*>(&message));
    put(AdhocGetProgress());
    put_links();
  }
  put_room();
}

void accept_run() {
  AdhocMatchingClear();
  AdhocSetModeWord(kAdhocModePair);
  uint8_t peer[6];
  mac_of(peer, 0x30);
  AdhocHello hello = {};
  memset(hello.nickname, 'N', sizeof hello.nickname);
  p2p_mode_handler(1, peer, sizeof hello, reinterpret_cast<const uint8_t*>(&hello));
  put(AdhocPeerCount());
  put(static_cast<int32_t>(strlen(AdhocPeerNickname(0))));
  const char* names[] = {"ab!defgh", "abcdefg", "Zz09Yy18"};
  const int32_t lengths[] = {8, 7, 8};
  for (int32_t i = 0; i < 3; ++i) {
    AdhocSetMatchState(kMatchIdle);
    AdhocP2pSelect(0);
    put(AdhocGetMatchState());
    p2p_mode_handler(6, peer, lengths[i], reinterpret_cast<const uint8_t*>(names[i]));
    put(AdhocGetMatchState());
    put_group_name();
  }
  p2p_mode_handler(7, peer, 0, nullptr);
  put(AdhocGetProgress());
  put_links();
}

void host_room_run() {
  AdhocMatchingClear();
  AdhocSetModeWord(kAdhocModeHost);
  AdhocSetMatchState(kMatchIdle);
  AdhocSetProgress(kAdhocProgressMatching);
  memcpy(GameAdhocMatching.room[0].mac, kOwnMac, 6);
  GameAdhocMatching.own.tag = kTag;
  for (AdhocPeerLink& link : GameAdhocPeers) link.role = kAdhocRoleNone;
  uint8_t mac[6];
  // Another game mode's request is refused.
  mac_of(mac, 0x40);
  AdhocHello other = hello_of("Other", kTag + 1);
  AdhocHostHandler(2, mac, sizeof other, reinterpret_cast<const uint8_t*>(&other));
  put(AdhocPeerCount());
  for (uint8_t last = 0x41; last <= 0x44; ++last) {
    mac_of(mac, last);
    AdhocHello hello = hello_of("Member", kTag);
    AdhocHostHandler(2, mac, sizeof hello, reinterpret_cast<const uint8_t*>(&hello));
    AdhocHostHandler(7, mac, 0, nullptr);
    put(AdhocRoomCount());
    put(AdhocPeerCount());
  }
  put_room();
  put_links();
  mac_of(mac, 0x41);
  AdhocHostHandler(3, mac, 0, nullptr);
  put_room();
  put_links();
  put(AdhocPeerCount());
}

void tables_run() {
  for (int32_t i = 0; i < 3; ++i) {
    AdhocMakeGroupName();
    put_group_name();
  }
  rooms_run();
  result_put(kEndOfPhase);
  accept_run();
  result_put(kEndOfPhase);
  host_room_run();
}

void pair_run() {
  AdhocSetModeWord(kAdhocModePair);
  put(AdhocMatchingStartPair());
  put(GameAdhocMatching.context > 0);
  put(wait_for([] { return AdhocPeerCount() > 0; }));
  const char* nickname = AdhocPeerNickname(0);
  put(nickname != nullptr && strcmp(nickname, "Player 2") == 0);
  AdhocP2pSelect(0);
  put(AdhocGetMatchState());
  put(wait_for([] { return AdhocGetProgress() == kAdhocProgressMatched; }));
  put_group_name();
  put_links();
}

void host_run(bool full) {
  AdhocSetModeWord(kAdhocModeHost);
  GameBattle.game_mode = kTag;
  put(AdhocMatchingStartHost());
  AdhocSetProgress(kAdhocProgressMatching);
  if (full) {
    for (uint8_t last = 0x51; last <= 0x53; ++last) mac_of(GameAdhocMatching.room[last - 0x50].mac, last);
  }
  put_room();
  put_group_name();
  if (full) {
    for (int32_t i = 0; i < 150; ++i) frame();
    put(AdhocRoomCount());
    put(AdhocPeerCount());
    return;
  }
  put(wait_for([] { return AdhocRoomCount() == 2; }));
  put_room();
  put_links();
  AdhocSendRoom(kAdhocRoomKindFinal);
  put(AdhocRoomFinalSent());
  put(wait_for([] { return AdhocGetProgress() == kAdhocProgressMatched; }));
  put_links();
}

void client_run() {
  AdhocSetModeWord(kAdhocModeClient);
  GameBattle.game_mode = kTag;
  put(AdhocMatchingStartClient());
  AdhocSetProgress(kAdhocProgressMatching);
  put(wait_for([] { return AdhocPeerCount() > 0; }));
  AdhocRequestPeer(0);
  put(AdhocGetMatchState());
  put(wait_for([] { return AdhocGetProgress() == kAdhocProgressClientEstablished; }));
  put(AdhocGetMatchState());
  put_group_name();
  put(wait_for([] { return AdhocGetProgress() == kAdhocProgressMatched; }));
  put_room();
  put_links();
}

bool has_event(uint32_t bit) { return (GameAdhocControl.events & bit) != 0; }

void control_run() {
  AdhocSetModeWord(kAdhocModePair);
  GameBattle.game_sub_mode = 2;
  put(AdhocStart(0, "TALVTEST1"));
  put(AdhocCtlRequest(10));
  put(AdhocGetProgress());
  AdhocCtlHandler(0, 0x1234, nullptr);
  put(AdhocCtlTakeError());
  put(AdhocCtlTakeError());
  put(AdhocCtlJoinLobby());
  put(AdhocGetProgress());
  put(wait_for([] { return has_event(kAdhocEventConnected); }));
  put(AdhocCtlAfterConnect(5));
  put(AdhocGetProgress());
  put(wait_for([] { return AdhocPeerCount() > 0; }));
  put(AdhocCtlPeerCount());
  AdhocP2pSelect(0);
  put(wait_for([] { return AdhocGetProgress() == kAdhocProgressMatched; }));
  put_group_name();
  put(AdhocCtlDisconnect(6));
  put(AdhocGetProgress());
  put(GameAdhocMatching.context);
  put(wait_for([] { return has_event(kAdhocEventDisconnected); }));
  put(AdhocCtlRequest(10));
  put(AdhocGetProgress());
  put(wait_for([] { return has_event(kAdhocEventConnected); }));
  put(AdhocCtlAfterConnect(11));
  put(AdhocGetProgress());
  put(AdhocCtlGetState());
  AdhocMatchingStartPair();
  put(AdhocCtlDisconnect(7));
  put(AdhocGetProgress());
  put(GameAdhocMatching.context > 0);
  AdhocMatchingTerm();
  AdhocShutdown();
  put(GameAdhocControl.handler_id);
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t run = 0;
  guest_input_read(&run, 1);
  HeapInit(&MainHeap, area, sizeof area);
  if (run == 6) {
    put(AdhocStart(0, "TALVTEST1"));
    put(AdhocCtlTakeError());
    put(AdhocCtlGetState());
    put(GameAdhocControl.handler_id);
    result_put(kEndOfPhase);
    return;
  }
  if (run == 5) {
    control_run();
    result_put(kEndOfPhase);
    return;
  }
  put(join_group());
  switch (run) {
    case 0: tables_run(); break;
    case 1: pair_run(); break;
    case 2: host_run(false); break;
    case 3: host_run(true); break;
    default: client_run(); break;
  }
  result_put(kEndOfPhase);
  AdhocMatchingTerm();
  sceNetAdhocctlDisconnect();
  sceNetAdhocctlTerm();
}
