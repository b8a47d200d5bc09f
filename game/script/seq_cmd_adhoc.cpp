// Group 135: the wireless menus' bridge to the ad hoc session: the session's form (link kind,
// this console's index, the number of consoles, the guest rank), the wireless-session flag
// word, the socket polling's place, the calls whose answers are always 0, the links' opening,
// checks and resets, the workers, the room's sending, the found peers' and the room's names,
// and the session protocol's sends, checks and reads.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_lockstep.h"
#include "network/adhoc_matching.h"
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

using Action = void (*)();
enum ActionRow : uint8_t {
  kReset, kResetChoices, kClearReady, kOwnOptions, kStopWorkers, kClearOptions, kLockstepReset, kClearEvents
};
constexpr Action kActions[] = {NetResetSession, NetResetChoices,      NetClearReady,      NetApplyOwnOptions,
                               stop_workers,    NetClearOptionsState, AdhocLockstepReset, AdhocCtlClearEvents};

uint32_t* action(const SeqCmd& cmd) {
  kActions[cmd.arg]();
  return cmd.pc + 1;
}

int32_t close_all() {
  stop_workers();
  AdhocPtpCloseAll();
  return AdhocPdpCloseAll();
}

using Reading = int32_t (*)();
enum ReadingRow : uint8_t {
  kHostValue, kResend, kPeer0, kReady, kCountDown, kCloseAll, kOptions, kResetLinks, kUpdateHello, kCtlError,
  kCountLinks, kCheckLinks, kLinkError, kInstallChannels, kStartWorkers, kOpenDatagrams
};
constexpr Reading kReadings[] = {NetTakeHostValue,     NetResendSetup,    NetPeer0State,   NetCheckReady,
                                 NetCountDown,         close_all,         NetOptionsState, AdhocResetChannels,
                                 AdhocP2pUpdateHello,  AdhocCtlTakeError, AdhocCountLinks, AdhocCheckLinks,
                                 AdhocTakeLinkError,   AdhocInstallChannels, AdhocStartWorkers, AdhocPdpOpenAll};

uint32_t* reading(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, result(kReadings[cmd.arg]()));
  return cmd.pc + 1;
}

// A reading whose answer the row does not keep.
uint32_t* call_only(const SeqCmd& cmd) {
  kReadings[cmd.arg]();
  return cmd.pc + 1;
}

void send_ready(int32_t) { NetSendReady(); }
void send_room(int32_t kind) { AdhocSendRoom(kind); }

using Send = void (*)(int32_t);
enum SendRow : uint8_t { kChoice, kValue, kSendReady, kCountdown, kSendOptions, kFirstRole, kSendRoom };
constexpr Send kSends[] = {NetSendChoice,  NetSendValue,      send_ready, NetSetCountdown,
                           NetSendOptions, AdhocSetFirstRole, send_room};

uint32_t* send_value(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  kSends[cmd.arg](SeqInt(o.op[0]));
  return o.next;
}

int32_t check_values(int32_t) { return NetCheckValues(); }

int32_t address(const char* text) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(text)); }
// Found peer n's nickname copied into the second name buffer; 0 none.
int32_t peer_name(int32_t n) { return address(AdhocCopyPeerNickname(n, 1)); }
int32_t room_name(int32_t entry) { return address(AdhocRoomNickname(entry)); }

using Check = int32_t (*)(int32_t);
enum CheckRow : uint8_t { kTakeSetups, kChoices, kValues, kPeerName, kRoomName };
constexpr Check kChecks[] = {NetTakeSetups, NetCheckChoices, check_values, peer_name, room_name};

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

constexpr SeqSubRow kRows[] = {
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
