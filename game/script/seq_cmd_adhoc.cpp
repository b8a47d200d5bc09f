// Group 135: the wireless menus' bridge to the ad hoc session: the libraries' start and
// shut-down, the control layer's steps and progress, the matching's requests, queries and
// state, the script flag word, the session's form (link kind, this console's index, the number
// of consoles, the guest rank), the wireless-session flag word, the socket polling's place, the
// calls whose answers are always 0, the links' opening, checks and resets, the workers, the
// room's sending, the found peers' and the room's names, the battle-state store's set-up, the
// outcome code, and the session protocol's sends, checks and reads.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_lockstep.h"
#include "network/adhoc_matching.h"
#include "network/adhoc_state_msg.h"
#include "network/net_messages.h"
#include "network/net_session.h"
#include "network/pdp_transport.h"
#include "network/ptp_transport.h"
#include "script/seq_commands.h"
#include "script/seq_vm.h"

namespace {

uint32_t result(int32_t value) { return static_cast<uint32_t>(value); }

constexpr int32_t kLinkSeveral = 2;

enum Query : uint8_t { kIsGuest, kLinkFlag, kOwnIndex, kNotSeveral, kZero };

// 1 in the wireless game when the session is not one of several consoles, else 0.
int32_t not_several() {
  return GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() != kLinkSeveral ? 1 : 0;
}

int32_t query(uint32_t which) {
  switch (which) {
    case kIsGuest: return AdhocIsGuest();
    case kLinkFlag: return static_cast<int32_t>(SysGetLinkFlag());
    case kOwnIndex: return AdhocGetOwnIndex();
    case kNotSeveral: return not_several();
    default: return 0;
  }
}

uint32_t* plain_query(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(query(cmd.arg)));
  return cmd.pc + 1;
}

// Rows whose operand is read and the answer is 0 (`arg` 1) or nothing at all (0).
uint32_t* operand_zero(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  if (cmd.arg != 0) SeqSetResult(cmd.thread, 0);
  return o.next;
}

// A and B read, the answer 0; `arg` 1 also drops the word on top of the stack.
uint32_t* pair_zero(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  if (cmd.arg != 0) SeqPop(cmd.context, cmd.thread);
  SeqSetResult(cmd.thread, 0);
  return o.next;
}

// 1: the number of consoles; any other value: this console's index.
uint32_t* player_query(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t value = SeqInt(o.op[0]) == 1 ? AdhocGetPlayerCount() : AdhocGetOwnIndex();
  SeqSetResult(cmd.thread, result(value));
  return o.next;
}

enum Setter : uint8_t { kSetLinkFlag, kSetLinkKind };

uint32_t* value_set(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t value = SeqInt(o.op[0]);
  if (cmd.arg == kSetLinkFlag) {
    SysSetLinkFlag(static_cast<uint32_t>(value));
  } else {
    AdhocSetLinkKind(value);
  }
  return o.next;
}

uint32_t* poll_in_thread(const SeqCmd& cmd) {
  AdhocSetPollInThread(1);
  return cmd.pc + 1;
}

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

// The session protocol's operations by the shape of their rows, `arg` their index.
void stop_workers() {
  AdhocPtpTerm();
  AdhocPdpTerm();
}

void stop_matching() { AdhocMatchingTerm(); }

// The battle-state messages' store emptied and its semaphore made.
void state_store_set_up() {
  AdhocStateStoreClear();
  AdhocStateStoreOpen();
}

using Action = void (*)();
enum ActionRow : uint8_t {
  kReset, kResetChoices, kClearReady, kOwnOptions, kStopWorkers, kClearOptions, kLockstepReset, kClearEvents,
  kShutdown, kStopMatching, kRoomClear, kStateStoreSetUp
};
constexpr Action kActions[] = {NetResetSession, NetResetChoices,      NetClearReady,      NetApplyOwnOptions,
                               stop_workers,    NetClearOptionsState, AdhocLockstepReset, AdhocCtlClearEvents,
                               AdhocShutdown,   stop_matching,        AdhocRoomClear,     state_store_set_up};

uint32_t* action(const SeqCmd& cmd) {
  kActions[cmd.arg]();
  return cmd.pc + 1;
}

int32_t close_all() {
  stop_workers();
  AdhocPtpCloseAll();
  return AdhocPdpCloseAll();
}

int32_t address(const void* data) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(data)); }
int32_t own_hello() { return address(AdhocOwnHello()); }

using Reading = int32_t (*)();
enum ReadingRow : uint8_t {
  kHostValue, kResend, kPeer0, kReady, kCountDown, kCloseAll, kOptions, kResetLinks, kUpdateHello, kCtlError,
  kCountLinks, kCheckLinks, kLinkError, kInstallChannels, kStartWorkers, kOpenDatagrams, kExpireCheck,
  kProgress, kJoinLobby, kMatchState, kRoomCount, kOwnHello, kCancelSelection, kDisband, kFinalSent,
  kCtlPeerCount, kRoomFull, kSelected, kCtlState, kRemembered
};
constexpr Reading kReadings[] = {
    NetTakeHostValue,     NetResendSetup,    NetPeer0State,   NetCheckReady,          NetCountDown,
    close_all,            NetOptionsState,   AdhocResetChannels, AdhocP2pUpdateHello, AdhocCtlTakeError,
    AdhocCountLinks,      AdhocCheckLinks,   AdhocTakeLinkError, AdhocInstallChannels, AdhocStartWorkers,
    AdhocPdpOpenAll,      AdhocExpireCheck,  AdhocGetProgress,   AdhocCtlJoinLobby,    AdhocGetMatchState,
    AdhocRoomCount,       own_hello,         AdhocCancelSelection, AdhocHostDisband,   AdhocRoomFinalSent,
    AdhocCtlPeerCount,    AdhocRoomFull,     AdhocSelectedIndex, AdhocCtlGetState,     AdhocRememberedIndex};

uint32_t* reading(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(kReadings[cmd.arg]()));
  return cmd.pc + 1;
}

// A reading that goes to r19 alone.
uint32_t* reading_r19(const SeqCmd& cmd) {
  cmd.thread->r[kSeqResult] = result(kReadings[cmd.arg]());
  return cmd.pc + 1;
}

// A reading whose answer the row does not keep.
uint32_t* call_only(const SeqCmd& cmd) {
  kReadings[cmd.arg]();
  return cmd.pc + 1;
}

void send_ready(int32_t) { NetSendReady(); }
void send_room(int32_t kind) { AdhocSendRoom(kind); }
void set_flags(int32_t bits) { AdhocSetScriptFlags(static_cast<uint32_t>(bits)); }
void clear_flags(int32_t bits) { AdhocClearScriptFlags(static_cast<uint32_t>(bits)); }

using Send = void (*)(int32_t);
enum SendRow : uint8_t {
  kChoice, kValue, kSendReady, kCountdown, kSendOptions, kFirstRole, kSendRoom, kSetProgress, kSetMatchState,
  kSetFlags, kClearFlags
};
constexpr Send kSends[] = {NetSendChoice,    NetSendValue,       send_ready, NetSetCountdown,
                           NetSendOptions,   AdhocSetFirstRole,  send_room,  AdhocSetProgress,
                           AdhocSetMatchState, set_flags,        clear_flags};

uint32_t* send_value(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  kSends[cmd.arg](SeqInt(o.op[0]));
  return o.next;
}

int32_t check_values(int32_t) { return NetCheckValues(); }

// Found peer n's nickname copied into the second name buffer (the first: `first_name`); 0 none.
int32_t peer_name(int32_t n) { return address(AdhocCopyPeerNickname(n, 1)); }
int32_t first_name(int32_t n) { return address(AdhocCopyPeerNickname(n, 0)); }
int32_t room_name(int32_t entry) { return address(AdhocRoomNickname(entry)); }
int32_t peer_hello(int32_t n) { return address(AdhocPeerHello(n)); }
int32_t peer_tag(int32_t n) { return static_cast<int32_t>(AdhocPeerTag(n)); }
int32_t test_flags(int32_t bits) { return AdhocTestScriptFlags(static_cast<uint32_t>(bits)); }

using Check = int32_t (*)(int32_t);
enum CheckRow : uint8_t {
  kTakeSetups, kChoices, kValues, kPeerName, kRoomName, kAfterConnect, kDisconnect, kRequest, kPeerHello,
  kPeerPosition, kFirstName, kPeerTag, kTestFlags
};
constexpr Check kChecks[] = {NetTakeSetups,        NetCheckChoices,    check_values, peer_name, room_name,
                             AdhocCtlAfterConnect, AdhocCtlDisconnect, AdhocCtlRequest, peer_hello,
                             AdhocPeerPosition,    first_name,         peer_tag,     test_flags};

uint32_t* check(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqSetResult(cmd.thread, result(kChecks[cmd.arg](SeqInt(o.op[0]))));
  return o.next;
}

// Step 0 sends this console's settings, 1 checks the peer's, 2 waits for the answer.
constexpr Reading kSettingsSteps[] = {NetSendSettings, NetCheckSettings, NetWaitAnswer};

uint32_t* settings(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const uint32_t step = *o.op[0];
  if (step >= sizeof kSettingsSteps / sizeof kSettingsSteps[0]) SeqFatal(cmd.context, cmd.pc, "settings step outside 0-2");
  SeqSetResult(cmd.thread, result(kSettingsSteps[step]()));
  return o.next;
}

uint32_t* send_setup(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  NetSendSetup(SeqInt(o.op[0]), SeqInt(o.op[1]));
  return o.next;
}

// A and B, then a word: 0 stores B as player A's value.
uint32_t* set_player_value(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  if (*o.next == 0) NetSetPlayerValue(SeqInt(o.op[0]), SeqInt(o.op[1]));
  return o.next + 1;
}

// A, then a word naming the read: 0 player A's value, 1 link A's acceptance (-1 every link),
// 2 the type-5 flag.
uint32_t* session_read(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t a = SeqInt(o.op[0]);
  int32_t value = 0;
  switch (*o.next) {
    case 0: value = NetGetPlayerValue(a); break;
    case 1: value = NetIsAccepted(a); break;
    case 2: value = NetGetType5Flag(); break;
    default: break;
  }
  SeqSetResult(cmd.thread, result(value));
  return o.next + 1;
}

// Mode 0 listens for the one peer, 1 connects to it, 2 opens every link of several consoles.
constexpr Reading kLinkOpens[] = {AdhocListenOneToOne, AdhocConnectOneToOne, AdhocOpenLinks};

uint32_t* open_links(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const uint32_t mode = *o.op[0];
  if (mode >= sizeof kLinkOpens / sizeof kLinkOpens[0]) SeqFatal(cmd.context, cmd.pc, "link mode outside 0-2");
  SeqSetResult(cmd.thread, result(kLinkOpens[mode]()));
  return o.next;
}

// Byte 2 the product's type, then its code as inline text: the libraries started for
// wireless play (1, or 0 with the error left for row 3).
uint32_t* start(const SeqCmd& cmd) {
  const int32_t type = static_cast<int32_t>((*cmd.pc >> 16) & 0xFF);
  const char* code = reinterpret_cast<const char*>(cmd.pc + 1);
  SeqSetResult(cmd.thread, result(AdhocStart(type, code)));
  return SeqSkipText(cmd.pc + 1);
}

// Joins through the n-th found peer as the mode word says: the pair's select (1), the room's
// request (2 host, 3 client); a console without a mode stops the game.
uint32_t* join(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const int32_t n = SeqInt(o.op[0]);
  const int32_t mode = AdhocGetModeWord();
  if (mode < kAdhocModePair || mode > kAdhocModeClient) SeqFatal(cmd.context, cmd.pc, "session kind outside 1-3");
  SeqSetResult(cmd.thread, result(mode == kAdhocModePair ? AdhocP2pSelect(n) : AdhocRequestPeer(n)));
  return o.next;
}

// The outcome code of a mode and a value: mode 2 gives 2; mode 1 gives 1 for values 0 and 1,
// else 2; mode 0 (and any other) 0, 1 or 2 for values 0, 1 and others. The high bit joins a
// code 2 of mode 1 or 2 whose value is 0, and any code of mode 2 when `high` is set.
int32_t outcome(int32_t value, int32_t mode, bool high) {
  int32_t code = value == 0 ? 0 : value == 1 ? 1 : 2;
  if (mode == 2) code = 2;
  if (mode == 1) code = value == 0 || value == 1 ? 1 : 2;
  const bool marked = (value == 0 && code == 2 && (mode == 1 || mode == 2)) || (high && mode == 2);
  return marked ? static_cast<int32_t>(static_cast<uint32_t>(code) | 0x80000000u) : code;
}

// A, B and the word on top of the stack (dropped): B = 0 takes A as the value and the stacked
// word as the mode, any other B the other way round; B = 1 marks mode 2.
uint32_t* outcome_code(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const int32_t a = SeqInt(o.op[0]), b = SeqInt(o.op[1]);
  const int32_t stacked = static_cast<int32_t>(SeqPop(cmd.context, cmd.thread));
  const int32_t code = b == 0 ? outcome(a, stacked, false) : outcome(stacked, a, b == 1);
  SeqSetResult(cmd.thread, result(code));
  return o.next;
}

constexpr SeqSubRow kRows[] = {
    {0, 0, start},                     {1, kShutdown, action},            {2, kExpireCheck, reading},
    {3, kCtlError, reading},           {4, kProgress, reading_r19},       {5, kSetProgress, send_value},
    {6, kJoinLobby, reading},          {7, kAfterConnect, check},         {8, kStopMatching, action},
    {9, kDisconnect, check},           {10, kRequest, check},             {11, kMatchState, reading},
    {12, kMatchState, reading},        {13, kSetMatchState, send_value},  {14, kRoomCount, reading},
    {15, kPeerHello, check},           {16, kOwnHello, reading},          {17, 0, join},
    {18, kCancelSelection, reading},   {19, kDisband, reading},           {20, kRoomClear, action},
    {22, kFinalSent, reading},         {28, kPeerPosition, check},        {29, kFirstName, check},
    {30, kPeerTag, check},             {31, kCtlPeerCount, reading},      {32, kRoomFull, reading},
    {34, kSetFlags, send_value},       {35, kClearFlags, send_value},     {36, kTestFlags, check},
    {37, kSelected, reading},          {38, kCtlState, reading},          {39, kRemembered, reading},
    {52, 0, outcome_code},             {150, kStateStoreSetUp, action},
    {21, kIsGuest, plain_query},       {24, 1, operand_zero},             {25, 1, pair_zero},
    {26, kZero, plain_query},          {27, 0, pair_zero},                {40, 0, send_setup},
    {41, kTakeSetups, check},          {42, 0, operand_zero},             {43, 0, operand_zero},
    {44, 0, settings},                 {45, kReset, action},              {46, 0, set_player_value},
    {47, 0, session_read},             {48, kHostValue, reading},         {50, kChoice, send_value},
    {51, kChoices, check},             {53, 1, operand_zero},             {55, kResetChoices, action},
    {60, kValue, send_value},          {61, kResend, reading},            {62, kValues, check},
    {63, kPeer0, reading},             {70, kInstallChannels, call_only}, {71, kResetLinks, call_only},
    {72, kLockstepReset, action},      {75, kSendReady, send_value},      {76, kReady, reading},
    {77, kClearReady, action},         {80, kPeerName, check},            {81, kLinkFlag, plain_query},
    {82, kSetLinkFlag, value_set},     {83, kCountdown, send_value},      {84, kCountDown, reading},
    {85, kFirstRole, send_value},      {90, kClearEvents, action},        {91, 0, player_query},
    {100, kCtlError, reading},         {101, 0, nothing},                 {102, kOwnOptions, action},
    {110, kSendRoom, send_value},      {111, kRoomName, check},           {112, kStartWorkers, reading},
    {113, kCountLinks, reading},       {114, kOwnIndex, plain_query},     {115, kNotSeveral, plain_query},
    {116, kUpdateHello, call_only},    {117, kStopWorkers, action},       {120, 0, open_links},
    {121, kCloseAll, reading},         {122, kCheckLinks, reading},       {123, kLinkError, reading},
    {124, kOpenDatagrams, reading},    {130, kClearOptions, action},      {131, kSendOptions, send_value},
    {132, kOptions, reading},          {133, 0, poll_in_thread},          {134, kSetLinkKind, value_set},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupAdhoc(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
