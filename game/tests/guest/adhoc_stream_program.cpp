// The game's links and streams on the booted kernel, this copy being station 0 of an air whose
// station 1 the test plays. Both join one control group first, so that the copy's clock keeps
// to the test station's. The input's first byte picks the run:
// 0 connect: this console connects to the peer (one to one); the queue's limits; then every
//   frame the peer sends is recorded (0xD0 + the handler's channel, length, byte sum) until the
//   link reports an error; the words after 0xE0 say what the error did.
// 2 lock-step: this console connects and exchanges pads with the peer; each agreed frame is
//   recorded (0xA0, the step it was played in, this console's and the peer's buttons and
//   stick x) until 40 are played; after 0xE0, once the peer has closed, whether the link is
//   open and its error.
// 3 worker: the several-console form of one link, its data moved by the "PTPThread" worker
//   (the frame polls only the connection events); a frame each way; then the worker ended.
// 4 datagrams: two datagram records, one of the test station and one of a station that does
//   not play; the queue's limits; every frame dispatched is recorded (0xD0 + channel, length,
//   byte sum) until the station's last datagram; then the worker started and ended.
// 1 listen: this console listens; the accessors' answers; the accepted stream, its peer's
//   address; a full queue refusing a send to everyone; after 0xE0 the peer's close.
// 5 watch: the session's connection watch on the air (the station only in the group): the
//   frame's watch standing, 239 calls of a wait's timed watch standing and the counter, then
//   the 240th call's end; a new session then ends on a control error; a third, after 43
//   mismatches, ends on a control error too, and the mismatch count after it. Each end as the
//   watch's result, the text shown, the dialog's options, whether the session stands and the
//   battle state's lost flag.
// 6 watch without the air: the frame's watch ends the session with the switch text.
// 7 session: this console connects (player 1 of a pair) and sends its whole setup; once the
//   peer's setup is in, the take's result and player 0's character and colour; then READY
//   both ways: the check's result, the frames it waited and the random seed.
// 8 leave: a two-player wireless battle of scene 12 with its options exchanged leaves network
//   play from the main state after it: the datagram worker and sockets before and after,
//   the 20 ms sleeps the control layer was waited for, whether a session stands, the
//   control progress, the exchanged flag, both players' option rows, the speed setting and
//   rate, and the main loop's end word.
// 9 link rows: the wireless menus' script opens, checks and closes the links (rows 120-124,
//   70, 112, 110); its globals, then after its first part (links, channels, datagrams,
//   workers): whether the links are ready, link 0's datagram socket and both workers and
//   their locks; at its end both workers ended, link 0 closed and the room's final mark.
// 10 link mode fault: the script opens the links in mode 3, which stops the game.
#include "adhoc_session.h"
#include "battle/battle_flow.h"
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/spine/game_records.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/adhoc_link.h"
#include "network/adhoc_control.h"
#include "network/adhoc_lockstep.h"
#include "network/adhoc_matching.h"
#include "network/net_messages.h"
#include "network/net_session.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"
#include "network/save_messages.h"
#include "script/tests/guest/assembled_scripts.h"
#include "script/seq_vm.h"
#include "sdk/net_adhoc.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

alignas(64) uint8_t area[0x40000];
uint8_t payload[kPtpFrameBytes];
constexpr uint32_t kFrameSleep = 16000;
constexpr int32_t kConnectFrames = 300;
constexpr int32_t kReceiveFrames = 600;
constexpr uint32_t kEndOfPhase = 0xE0;
constexpr uint8_t kPeerMac[6] = {2, 0, 0, 0, 0, 2};
// An error the control layer reports (the platform's negative error words).
constexpr uint32_t kControlError = 0x80410B07;
struct Product {
  uint32_t type;
  char code[12];
};
const Product kProduct = {0, "TALVTEST1"};
const uint8_t kGroup[8] = {'T', 'E', 'S', 'T', 'G', 'R', 'P', 0};

uint32_t byte_sum(const uint8_t* bytes, int32_t length) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < length; ++i) sum += bytes[i];
  return sum;
}

template <uint32_t kChannel>
void record(const uint8_t* bytes, int32_t length, PtpConn*) {
  result_put(0xD0 + kChannel);
  result_put(static_cast<uint32_t>(length));
  result_put(byte_sum(bytes, length));
}

bool join_group() {
  if (sceNetAdhocctlInit(0x2000, 8, &kProduct) < 0 || sceNetAdhocctlConnect(kGroup) < 0) return false;
  for (int32_t frame = 0; frame < 100; ++frame) {
    int32_t state = 0;
    if (sceNetAdhocctlGetState(&state) >= 0 && state == 1) return true;
    sceKernelDelayThread(kFrameSleep);
  }
  return false;
}

void frame() {
  AdhocPtpPollFrame();
  sceKernelDelayThread(kFrameSleep);
}

bool wait_connected() {
  for (int32_t i = 0; i < kConnectFrames; ++i) {
    if (AdhocCheckLinks()) return true;
    frame();
  }
  return false;
}

void put(int32_t value) { result_put(static_cast<uint32_t>(value)); }

void connect_run() {
  AdhocPeerLink& link = GameAdhocPeers[0];
  memcpy(link.mac, kPeerMac, 6);
  link.role = kAdhocRoleConnects;
  AdhocCountLinks();
  put(AdhocGetOwnIndex());
  put(AdhocGetPlayerCount());
  put(AdhocConnectOneToOne());
  put(AdhocPtpQueue(nullptr, 3, payload, 1));
  const bool connected = wait_connected();
  put(connected);
  if (!connected) return;
  put(static_cast<int32_t>(GameAdhocLink.flags & kAdhocLinksConnected));
  PtpPort* port = link.port;
  AdhocPtpSetHandler(port, 3, record<3>);
  AdhocPtpSetHandler(port, 5, record<5>);
  AdhocPtpSetHandler(port, 6, record<6>);
  put(reinterpret_cast<uintptr_t>(AdhocPtpSetHandler(port, 12, record<3>)));
  for (int32_t i = 0; i < 1438; ++i) payload[i] = static_cast<uint8_t>(i * 7);
  PtpConn* conn = link.conn;
  put(AdhocPtpQueue(conn, 3, payload, 1438));
  put(AdhocPtpQueue(conn, 4, payload, 1438));
  put(AdhocPtpQueue(conn, 5, payload, 0));
  put(AdhocPtpQueue(conn, 5, payload, 1439));
  put(AdhocPtpQueue(conn, 12, payload, 1));
  put(AdhocPtpQueue(conn, -1, payload, 1));
  int32_t partial_polls = 0;
  bool tail_queued = false;
  for (int32_t i = 0; i < kReceiveFrames && link.last_error == 0; ++i) {
    frame();
    if (conn->state == kPtpConnOwned && conn->receive_length > 0) partial_polls += 1;
    if (!tail_queued && conn->send_length == 0) {
      put(AdhocPtpQueue(conn, 4, payload, 0));
      put(AdhocPtpQueue(conn, 0, "abc", 3));
      tail_queued = true;
    }
  }
  result_put(kEndOfPhase);
  put(partial_polls > 0);
  put(link.session_pending);
  put(AdhocTakeLinkError());
  put(AdhocTakeLinkError());
  put(AdhocPtpIsConnected(conn));
  put(conn->state);
  put(link.open);
  AdhocPtpCloseAll();
  put(port->kind);
  put(link.port == nullptr);
}

void listen_run() {
  AdhocPeerLink& link = GameAdhocPeers[0];
  link.role = kAdhocRoleListens;
  put(AdhocLinksReady());
  put(AdhocListenOneToOne());
  put(AdhocGetOwnIndex());
  put(AdhocGetPlayerCount());
  put(AdhocGetLinkKind());
  GameBattle.game_mode = kGameModeWireless;
  put(AdhocGetLinkKind());
  GameBattle.game_sub_mode = 2;
  put(AdhocGetOwnIndex());
  GameBattle.game_sub_mode = 0;
  put(AdhocCheckLinks());
  const bool connected = wait_connected();
  put(connected);
  if (!connected) return;
  uint8_t address[8] = {};
  put(AdhocPtpPeerAddress(link.conn, address));
  for (uint8_t byte : address) result_put(byte);
  put(AdhocLinksReady());
  AdhocInstallChannels();
  put(AdhocLinksReady());
  // A full send queue refuses a message to everyone.
  PtpConn* conn = link.conn;
  put(AdhocPtpSendAll(payload, 1438, 0, 7));
  put(AdhocPtpSendAll(payload, 1438, 0, 7));
  put(AdhocPtpSendAll(payload, 1, 0, 7));
  put(conn->send_length);
  for (int32_t i = 0; i < kReceiveFrames && link.open; ++i) frame();
  result_put(kEndOfPhase);
  put(link.open);
  put(conn->state);
  put(AdhocTakeLinkError());
}

void lockstep_run() {
  AdhocPeerLink& link = GameAdhocPeers[0];
  memcpy(link.mac, kPeerMac, 6);
  link.role = kAdhocRoleConnects;
  AdhocLockstepReset();
  PadSample sample = {};
  put(AdhocFrameReady(0));
  put(AdhocGetPadFrame(&sample, 0));
  put(AdhocConnectOneToOne());
  const bool connected = wait_connected();
  put(connected);
  if (!connected) return;
  AdhocInstallChannels();
  put(AdhocFrameReady(0));
  put(AdhocGetPadFrame(&sample, 3));
  int32_t played = 0;
  for (int32_t step = 1; step <= kReceiveFrames && played < 40; ++step) {
    AdhocStep();
    if (AdhocFrameReady(0) > 0) {
      PadSample own = {}, peer = {};
      const int32_t own_number = AdhocGetPadFrame(&own, 0);
      const int32_t peer_number = AdhocGetPadFrame(&peer, 1);
      result_put(0xA0);
      put(step);
      result_put(own.buttons);
      result_put(peer.buttons);
      result_put(own.stick_x);
      result_put(peer.stick_x);
      put(own_number == peer_number);
      put(AdhocGetPadFrame(&peer, 2));
      played += 1;
    }
    frame();
  }
  result_put(kEndOfPhase);
  // The peer answers the next offer with one of its own and closes.
  for (int32_t step = 0; step < kReceiveFrames && link.open; ++step) {
    AdhocStep();
    frame();
  }
  put(link.open);
  put(AdhocTakeLinkError());
  AdhocPtpCloseAll();
}

int32_t worker_dispatches = 0;

void count_on_worker(const uint8_t* bytes, int32_t length, PtpConn*) {
  worker_dispatches += 1;
  result_put(0xD3);
  put(length);
  result_put(byte_sum(bytes, length));
}

void worker_run() {
  AdhocPeerLink& link = GameAdhocPeers[0];
  memcpy(link.mac, kPeerMac, 6);
  link.role = kAdhocRoleConnects;
  AdhocCountLinks();
  put(AdhocOpenLinks());
  put(GameAdhocLink.kind);
  put(AdhocPtpStartWorker() > 0);
  put(GamePtp.frame_polling);
  bool connected = false;
  for (int32_t i = 0; i < kConnectFrames && !connected; ++i) {
    AdhocPoll();
    connected = AdhocCheckLinks() != 0;
    sceKernelDelayThread(kFrameSleep);
  }
  put(connected);
  if (!connected) return;
  AdhocPtpSetHandler(link.port, 3, count_on_worker);
  put(AdhocPtpSendAll("hello", 5, 0, 3));
  for (int32_t i = 0; i < kReceiveFrames && worker_dispatches == 0; ++i) {
    AdhocPoll();
    sceKernelDelayThread(kFrameSleep);
  }
  result_put(kEndOfPhase);
  put(link.conn->send_length);
  AdhocPtpTerm();
  put(GamePtp.worker_running);
  put(GamePtp.worker);
  put(GamePtp.send_lock);
  AdhocPtpCloseAll();
}

// The station's last datagram holds one byte 0x42 on channel 3.
bool last_datagram_seen = false;

template <uint32_t kChannel>
void record_datagram(const uint8_t* bytes, int32_t length, PdpConn*) {
  if (kChannel == 3 && length == 1 && bytes[0] == 0x42) last_datagram_seen = true;
  result_put(0xD0 + kChannel);
  result_put(static_cast<uint32_t>(length));
  result_put(byte_sum(bytes, length));
}

void datagram_run() {
  const uint8_t address[8] = {2, 0, 0, 0, 0, 2, 0x34, 0x08};  // port 2100
  const uint8_t stray_address[8] = {2, 0, 0, 0, 0, 4, 0x35, 0x08};
  put(AdhocPdpQueue(nullptr, 2, "a", 1));
  PdpConn* conn = AdhocPdpOpen(address);
  PdpConn* other = AdhocPdpOpen(stray_address);
  put(conn != nullptr && other != nullptr);
  if (conn == nullptr || other == nullptr) return;
  put(GamePdp.open_count);
  put(GamePtp.frame_polling);
  uint8_t copied[8] = {};
  put(AdhocPdpPeerAddress(conn, copied));
  put(memcmp(copied, address, 8) == 0);
  put(reinterpret_cast<uintptr_t>(AdhocPdpSetHandler(12, conn, record_datagram<2>)));
  AdhocPdpSetHandler(2, conn, record_datagram<2>);
  AdhocPdpSetHandler(3, conn, record_datagram<3>);
  AdhocPdpSetHandler(2, other, record_datagram<2>);
  put(AdhocPdpQueue(conn, 2, payload, 1439));
  put(AdhocPdpQueue(conn, 12, payload, 1));
  put(AdhocPdpQueue(conn, 2, "ab", 2));
  put(AdhocPdpQueue(conn, 3, "xyz", 3));
  for (int32_t i = 0; i < kReceiveFrames && !last_datagram_seen; ++i) {
    AdhocPdpPollRound();
    sceKernelDelayThread(kFrameSleep);
  }
  result_put(kEndOfPhase);
  put(conn->queued);
  put(AdhocPdpPeerAddress(other, copied));
  put(copied[5]);
  put(AdhocPdpStart());
  put(GamePdp.worker > 0);
  put(GamePtp.frame_polling);
  AdhocPdpTerm();
  put(GamePdp.worker_running);
  put(GamePdp.send_lock);
  AdhocPdpDeleteAll();
  put(GamePdp.open_count);
  put(conn->state);
  // The links' sockets: console 2's link 0 is on the pair's port 2101.
  AdhocPeerLink& link = GameAdhocPeers[0];
  memcpy(link.mac, kPeerMac, 6);
  link.role = kAdhocRoleConnects;
  GameAdhocLink.own_index = 2;
  put(AdhocPdpOpenAll());
  put(GameAdhocLink.kind);
  put(AdhocPdpPeerAddress(&GamePdp.conns[0], copied));
  put(link.datagram_socket == GamePdp.conns[0].socket);
  put(copied[6] | copied[7] << 8);
  put(AdhocPdpSendAll("q", 1, 0, 2));
  put(AdhocPdpCloseAll());
  put(link.datagram_socket);
  put(GamePdp.open_count);
}

SEQ_SCRIPT(adhoc_link_rows);
SEQ_SCRIPT(adhoc_link_mode_fault);
alignas(16) uint8_t program[1024];
SeqContext context;
constexpr uint8_t kOwnMac[6] = {2, 0, 0, 0, 0, 1};
constexpr uint8_t kThirdMac[6] = {2, 0, 0, 0, 0, 3};

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// What the first part of the script leaves, seen once the workers have started.
void put_first_part() {
  put(AdhocLinksReady());
  put(GameAdhocPeers[0].datagram_socket > 0);
  put(GamePtp.worker > 0);
  put(GamePdp.worker > 0);
  put(GamePtp.send_lock > 0);
  put(GamePdp.send_lock > 0);
}

// A script with link 0's record in r2 and the session's link record in r3, started.
void start_script(const unsigned char* bytes, uint32_t size) {
  memcpy(program, bytes, size);
  SeqVmInit();
  SeqInit(&context, program, nullptr, 0, nullptr);
  context.records[1].r[2] = address_of(&GameAdhocPeers[0]);
  context.records[1].r[3] = address_of(&GameAdhocLink);
}

// Its first frame stops the game.
void link_mode_fault_run() {
  start_script(seq_adhoc_link_mode_fault, seq_adhoc_link_mode_fault_size);
  SeqRunFrame(&context, 0);
}

void link_rows_run() {
  AdhocPeerLink& link = GameAdhocPeers[0];
  memcpy(link.mac, kPeerMac, 6);
  link.role = kAdhocRoleConnects;
  AdhocRoomEntry* room = GameAdhocMatching.room;
  memcpy(room[0].mac, kPeerMac, 6);
  memcpy(room[1].mac, kOwnMac, 6);
  memcpy(room[2].mac, kThirdMac, 6);
  start_script(seq_adhoc_link_rows, seq_adhoc_link_rows_size);
  bool first_part_seen = false;
  for (int32_t i = 0; i < kConnectFrames && SeqRunFrame(&context, 0) != 0; ++i) {
    if (!first_part_seen && GamePdp.worker > 0) {
      put_first_part();
      first_part_seen = true;
    }
    frame();
  }
  if (!first_part_seen) put_first_part();
  result_put(kEndOfPhase);
  for (uint32_t i = 0; i < context.global_words; ++i) result_put(context.globals[i]);
  SeqFree(&context, 0);
  put(GamePtp.worker_running);
  put(GamePdp.worker_running);
  put(link.open);
  put(GameAdhocMatching.room_final_sent);
}

void put_session_end(int32_t result) {
  put(result);
  put(adhoc_shown_text());
  result_put(GameMsgRequest.options);
  put(NetInSession());
  result_put(GameBattle.battle_flags & kBattleFlagSessionLost);
}

void watch_run(bool on_air) {
  adhoc_session_start();
  if (!on_air) {
    put_session_end(NetWatchLink());
    return;
  }
  put(NetWatchLink());
  int32_t calls = 0;
  int32_t standing = 0;
  for (int32_t i = 1; i < kNetStalledCalls; ++i) standing += NetWatchLinkTimed(&calls);
  put(standing);
  put(calls);
  put_session_end(NetWatchLinkTimed(&calls));
  adhoc_session_start();
  GameBattle.battle_flags = 0;
  GameAdhocControl.events |= kAdhocEventError;
  GameAdhocControl.last_error = static_cast<int32_t>(kControlError);
  put_session_end(NetWatchLink());
  adhoc_session_start();
  GameBattle.battle_flags = 0;
  for (int32_t i = 0; i < kNetMismatchLimit; ++i) NetCountMismatch();
  GameAdhocControl.events |= kAdhocEventError;
  GameAdhocControl.last_error = static_cast<int32_t>(kControlError);
  put_session_end(NetWatchLink());
  put(GameNetSession.mismatches);
}

void session_run() {
  adhoc_session_start();
  AdhocSetModeWord(kAdhocModePair);
  AdhocPeerLink& link = GameAdhocPeers[0];
  memcpy(link.mac, kPeerMac, 6);
  link.role = kAdhocRoleConnects;
  put(AdhocConnectOneToOne());
  const bool connected = wait_connected();
  put(connected);
  if (!connected) return;
  PlayerEntry* entries = GamePlayerEntries.entries;
  entries[1].character = 21;
  entries[1].form = 1;
  NetResetSession();
  NetSendSetup(1, kNetMsgSetupAll);
  for (int32_t i = 0; i < kReceiveFrames && !link.session_pending; ++i) frame();
  put(NetTakeSetups(1));
  put(entries[0].character);
  put(entries[0].form);
  GameMath.random_seed = 77;
  NetSetCountdown(kReceiveFrames);
  NetSendReady();
  int32_t ready = 0, frames = 0;
  while ((ready = NetCheckReady()) == 0) {
    frame();
    frames += 1;
  }
  put(ready);
  put(frames > 0);
  result_put(GameMath.random_seed);
  AdhocPtpCloseAll();
}

void leave_run() {
  constexpr int32_t kScene = 12, kSpeed = 4, kMainStateAfterWireless = 6;
  constexpr uint32_t kSleep = 20000;
  adhoc_session_start();
  // As the ad hoc start leaves it: the game's control handler notes the control events.
  GameAdhocControl.handler_id = sceNetAdhocctlAddHandler(AdhocCtlHandler, nullptr);
  GameBattle.scene_code = kScene;
  GameBattle.battle_flags = 0;
  GameNetSession.exchanged = 1;
  for (int32_t i = 0; i < kNetOptionWords; ++i) GameNetSession.own_options[i] = static_cast<uint32_t>(11 + i);
  memset(GameOptions.control_layouts, 0, sizeof GameOptions.control_layouts);
  SeqSetSysVar(12, kSpeed);
  GameSysWork.main_state = kMainStateAfterWireless;
  GameSysWork.main_loop_word = 0;
  AdhocPeerLink& link = GameAdhocPeers[0];
  memcpy(link.mac, kPeerMac, 6);
  link.role = kAdhocRoleConnects;
  put(AdhocPdpOpenAll());
  put(AdhocPdpStart());
  put(GamePdp.open_count);
  const uint32_t start = sceKernelGetSystemTimeLow();
  BtlNetLeave(0);
  put(static_cast<int32_t>((sceKernelGetSystemTimeLow() - start) / kSleep));
  put(GamePdp.worker_running);
  put(GamePdp.open_count);
  put(link.datagram_socket);
  put(NetInSession());
  put(AdhocGetProgress());
  put(GameNetSession.exchanged);
  for (int32_t p = 0; p < 2; ++p) {
    for (int32_t i = 0; i < kNetOptionWords; ++i) result_put(GameOptions.control_layouts[p][i]);
  }
  result_put(GameOptions.damage_rate_setting);
  float rate = GameOptions.damage_rate;
  uint32_t rate_bits = 0;
  memcpy(&rate_bits, &rate, sizeof rate_bits);
  result_put(rate_bits);
  put(GameSysWork.main_loop_word);
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t run = 0;
  guest_input_read(&run, 1);
  HeapInit(&MainHeap, area, sizeof area);
  AdhocPtpReset();
  put(join_group());
  if (run == 0) {
    connect_run();
  } else if (run == 1) {
    listen_run();
  } else if (run == 3) {
    worker_run();
  } else if (run == 4) {
    datagram_run();
  } else if (run == 5 || run == 6) {
    watch_run(run == 5);
  } else if (run == 7) {
    session_run();
  } else if (run == 8) {
    leave_run();
  } else if (run == 9) {
    link_rows_run();
  } else if (run == 10) {
    link_mode_fault_run();
  } else {
    lockstep_run();
  }
  sceNetAdhocctlDisconnect();
  sceNetAdhocctlTerm();
}
