// Guest entry points that the battle-state tests and the stream and datagram fuzzers call one
// at a time: a several-console game of up to four fighters with this console's links set up as
// if connected (no platform call; channels 0-2 installed), their send queues read back, and
// frames delivered to the handlers the links put on channel 2; the fighters' action commit,
// whose messages go out on those links.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/hits/hit_events.h"
#include "battle/pair_event.h"
#include "battle/player_entries.h"
#include "core/base/heap.h"
#include "core/spine/game_records.h"
#include "core/spine/pause.h"
#include "fighters/action_commit.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_tables.h"
#include "guest_test.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "network/net_messages.h"
#include "network/net_session.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kSessionChannel = 0, kStateChannel = 2, kFirstDatagramSocket = 20;

alignas(64) uint8_t heap_area[0x20000];
alignas(64) FighterObject fighters[4];

void link_peer(int32_t i, int32_t own_index) {
  PtpPort& port = GamePtp.ports[i];
  port.socket = i + 1;
  port.kind = kPtpPortOpened;
  AdhocPtpSetHandler(&port, kSessionChannel, AdhocOnSessionData);
  PtpConn& conn = GamePtp.conns[i];
  conn.socket = i + 1;
  conn.state = kPtpConnOwned;
  conn.owner = &port;
  PdpConn& datagrams = GamePdp.conns[i];
  datagrams.socket = kFirstDatagramSocket + i;
  datagrams.state = 1;
  GamePdp.open_count += 1;
  AdhocPeerLink& peer = GameAdhocPeers[i];
  peer.open = 1;
  peer.connected = 1;
  peer.role = i < own_index ? kAdhocRoleConnects : kAdhocRoleListens;
  peer.conn = &conn;
  peer.port = &port;
  peer.datagram_socket = datagrams.socket;
}

}  // namespace

extern "C" {

// Fighters of players 0 to count - 1 in the slots, this console player `own_index` of a
// host's room, `links` links connected and their channels installed; the store cleared,
// without its semaphore.
void adhoc_state_setup(int32_t count, int32_t own_index, int32_t links) {
  HeapInit(&MainHeap, heap_area, sizeof heap_area);
  ChrTablesInit();
  memset(&GameBattle, 0, sizeof GameBattle);
  memset(&GameEventBlock, 0, sizeof GameEventBlock);
  memset(&GamePause, 0, sizeof GamePause);
  memset(&GamePtp, 0, sizeof GamePtp);
  memset(&GamePdp, 0, sizeof GamePdp);
  GameBattle.game_mode = kGameModeWireless;
  AdhocSetModeWord(kAdhocModeHost);
  AdhocClearLink();
  GameAdhocLink.kind = kAdhocKindSeveral;
  GameAdhocLink.own_index = own_index;
  GameAdhocLink.alt_own_index = own_index;
  GameAdhocLink.console_count = links + 1;
  for (AdhocPeerLink& peer : GameAdhocPeers) {
    memset(&peer, 0, sizeof peer);
    peer.role = kAdhocRoleNone;
  }
  for (int32_t i = 0; i < links; ++i) link_peer(i, own_index);
  AdhocInstallChannels();
  AdhocStateStoreClear();
  for (int32_t player = 0; player < count; ++player) {
    FighterObject* f = &fighters[player];
    memset(f, 0, sizeof *f);
    f->player = player;
    ChrTeamLink(f, player);
    ChrSlotRegister(f);
  }
}

FighterObject* adhoc_state_fighter(int32_t player) { return &fighters[player]; }

// The send queue of a link's stream (air 0) or datagram socket (1), and its length word.
uint8_t* adhoc_state_queue(int32_t air, int32_t link) {
  return air == 0 ? GamePtp.conns[link].send_queue : GamePdp.conns[link].send_queue;
}
int32_t* adhoc_state_queue_length(int32_t air, int32_t link) {
  return air == 0 ? &GamePtp.conns[link].send_length : &GamePdp.conns[link].queued;
}

// A battle-state frame's payload to the link's stream handler on channel 2; 0 without one.
int32_t adhoc_state_stream_frame(int32_t link, const uint8_t* payload, int32_t length) {
  const PtpChannelHandler handler = GamePtp.ports[link].handlers[kStateChannel];
  if (handler == nullptr) return 0;
  handler(payload, length, &GamePtp.conns[link]);
  return 1;
}

// A session message to the link's stream handler on channel 0.
void adhoc_state_session_frame(int32_t link, const uint8_t* payload, int32_t length) {
  GamePtp.ports[link].handlers[kSessionChannel](payload, length, &GamePtp.conns[link]);
}

// A whole datagram to the link's socket record, as its worker hands it on.
void adhoc_state_datagram(int32_t link, const uint8_t* datagram, int32_t length) {
  AdhocPdpDispatch(&GamePdp.conns[link], datagram, length);
}

void adhoc_matching_setup(int32_t mode);
int32_t adhoc_matching_event(int32_t event, const uint8_t* mac, int32_t length, const uint8_t* option);
void* adhoc_matching_room(void);
int32_t adhoc_matching_lock_depth(void);

// Names every entry (the matching fuzzer's and the action commit's too), so the link keeps them.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(adhoc_state_setup), reinterpret_cast<const void*>(adhoc_state_fighter),
      reinterpret_cast<const void*>(adhoc_state_queue), reinterpret_cast<const void*>(adhoc_state_queue_length),
      reinterpret_cast<const void*>(adhoc_state_stream_frame), reinterpret_cast<const void*>(adhoc_state_datagram),
      reinterpret_cast<const void*>(AdhocStateSyncEntry), reinterpret_cast<const void*>(AdhocStoreStateMsg),
      reinterpret_cast<const void*>(AdhocTakeStateMsg), reinterpret_cast<const void*>(AdhocHasStateKind),
      reinterpret_cast<const void*>(AdhocHasStateMsg), reinterpret_cast<const void*>(AdhocClearStateMsg),
      reinterpret_cast<const void*>(AdhocSendStateMsg2), reinterpret_cast<const void*>(AdhocSendStateMsg3),
      reinterpret_cast<const void*>(AdhocSendStateMsg4), reinterpret_cast<const void*>(AdhocSendStateMsg5),
      reinterpret_cast<const void*>(AdhocSendStateMsg6), reinterpret_cast<const void*>(BattleStateMsg),
      reinterpret_cast<const void*>(AdhocTakeStateMsg4), reinterpret_cast<const void*>(AdhocTakeStateMsg6),
      reinterpret_cast<const void*>(AdhocStateStoreOpen), reinterpret_cast<const void*>(AdhocShutdown),
      reinterpret_cast<const void*>(AdhocGetLinkKind), reinterpret_cast<const void*>(AdhocPtpPollData),
      reinterpret_cast<const void*>(adhoc_matching_setup), reinterpret_cast<const void*>(adhoc_matching_event),
      reinterpret_cast<const void*>(adhoc_matching_room), reinterpret_cast<const void*>(adhoc_matching_lock_depth),
      reinterpret_cast<const void*>(AdhocGetOwnIndex), reinterpret_cast<const void*>(AdhocGetPlayerCount),
      reinterpret_cast<const void*>(AdhocInstallChannels), reinterpret_cast<const void*>(BtlSendEventStart),
      reinterpret_cast<const void*>(AdhocTakeStateMsg5), reinterpret_cast<const void*>(&GameAdhocLink),
      reinterpret_cast<const void*>(adhoc_state_session_frame), reinterpret_cast<const void*>(NetSendSetup),
      reinterpret_cast<const void*>(NetTakeSetups), reinterpret_cast<const void*>(NetResendSetup),
      reinterpret_cast<const void*>(NetResetSession), reinterpret_cast<const void*>(NetSetPlayerValue),
      reinterpret_cast<const void*>(NetGetPlayerValue), reinterpret_cast<const void*>(NetGetType5Flag),
      reinterpret_cast<const void*>(NetIsAccepted), reinterpret_cast<const void*>(NetPairWord),
      reinterpret_cast<const void*>(NetSetCountdown), reinterpret_cast<const void*>(NetCountDown),
      reinterpret_cast<const void*>(NetSendSettings), reinterpret_cast<const void*>(NetCheckSettings),
      reinterpret_cast<const void*>(NetWaitAnswer), reinterpret_cast<const void*>(NetSendReady),
      reinterpret_cast<const void*>(NetCheckReady), reinterpret_cast<const void*>(NetSendChoice),
      reinterpret_cast<const void*>(NetCheckChoices), reinterpret_cast<const void*>(NetResetChoices),
      reinterpret_cast<const void*>(NetSendValue), reinterpret_cast<const void*>(NetCheckValues),
      reinterpret_cast<const void*>(NetTakeHostValue), reinterpret_cast<const void*>(NetPeer0State),
      reinterpret_cast<const void*>(NetClearOptionsState), reinterpret_cast<const void*>(NetSendOptions),
      reinterpret_cast<const void*>(NetOptionsState), reinterpret_cast<const void*>(NetApplyOwnOptions),
      reinterpret_cast<const void*>(AdhocSetModeWord), reinterpret_cast<const void*>(&GameNetStores),
      reinterpret_cast<const void*>(&GameNetSession), reinterpret_cast<const void*>(&GamePlayerEntries),
      reinterpret_cast<const void*>(&GameOptions),        reinterpret_cast<const void*>(NetResolveColours),
      reinterpret_cast<const void*>(NetGetOwnOptions),   reinterpret_cast<const void*>(NetGetHostSettingA),
      reinterpret_cast<const void*>(NetGetHostSettingB), reinterpret_cast<const void*>(NetGetOptionsFlag),
      reinterpret_cast<const void*>(ChrCommitAction)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
