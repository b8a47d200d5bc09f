// The wireless battle session's messages on channel 0 of the links' streams: the player setup
// each console sends, the small typed messages (flag, per-player value, choice, READY, value,
// match options), the settings triple and its answer; the stores that receiving fills and the
// operations the scripts call to send, check and take them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kNetSetupWords = 59,
  kNetSetupBytes = kNetSetupWords * 4,
  kNetPlayers = 4,
  kNetPeerLinks = 3,
  // Messages up to this length are kept whole as their link's last payload.
  kNetLastPayloadBytes = 60,
  kNetChoiceFrames = 2400,

  // Message types.
  kNetMsgSetupCharacter = 1,
  kNetMsgSetupEntry = 2,
  kNetMsgSetupSide = 3,
  kNetMsgSetupAll = 4,
  kNetMsgFlag = 5,
  kNetMsgPlayerValue = 6,
  kNetMsgChoice = 7,
  kNetMsgReady = 8,
  kNetMsgValue = 10,
  kNetMsgHostOptions = 20,
  kNetMsgGuestOptions = 21,
  kNetMsgOptionsConfirmed = 22,

  // Bits of the options state.
  kNetOptionsHost = 0x1,
  kNetOptionsGuest = 0x2,
  kNetOptionsConfirmed = 0x4
};

// Words of a player setup message.
enum NetSetupWord {
  kSetupType = 0,
  kSetupPlayer = 2,
  kSetupCharacter = 3,
  kSetupColour = 4,
  kSetupPlayerFlags = 5,
  kSetupLoadout = 6,
  kSetupControl = 7,
  kSetupStrength = 8,
  kSetupWord4 = 9,
  kSetupWord316 = 10,
  kSetupSide = 15,
  kSetupCoreSettings = 32,  // two words
  kSetupHostTime = 34,
  kSetupHostLimit = 35,
  kSetupSpeed = 36,
  kSetupFlagWord = 37,
  kSetupOptions = 38,  // ten words
  kSetupTick = 48,
  kSetupQuery = 51,  // two words
  kSetupStats = 53,  // five words
  kSetupSum = 58
};
// Bytes of a player setup message: the side's id list and two words of the player's slot.
enum { kSetupIdListByte = 98, kSetupSlotFlagsByte = 122, kSetupSlotWordByte = 124 };

typedef struct NetSetupMsg {
  uint32_t words[kNetSetupWords];
} NetSetupMsg;

typedef struct NetSetupSlot {
  uint32_t valid;
  uint32_t link;
  uint32_t length;
  NetSetupMsg message;
} NetSetupSlot;

typedef struct NetPlayerValue {
  int32_t type, player, value;
} NetPlayerValue;

typedef struct NetChoiceMsg {
  int32_t type, choice, guards[4];
} NetChoiceMsg;

typedef struct NetReadyMsg {
  int32_t type;
  char text[8];
} NetReadyMsg;

typedef struct NetValueMsg {
  int32_t type, value, guards[3];
} NetValueMsg;

// Messages 20 and 21: the host's rule, side and speed setting (21: -1 each), the sender's ten
// option values and its flag.
typedef struct NetOptionsMsg {
  int32_t type, rule, side, speed;
  uint32_t options[10];
  uint32_t flag;
} NetOptionsMsg;

typedef struct NetOptionsRecord {
  uint32_t bits;
  int32_t rule, side;
  int32_t confirmed[4];  // message 22's words
} NetOptionsRecord;

typedef struct NetStores {
  NetSetupSlot setups[kNetPlayers];
  NetPlayerValue player_values[kNetPlayers];
  int32_t flag_copy[2];
  NetChoiceMsg choices[kNetPeerLinks];
  NetReadyMsg ready[kNetPeerLinks];
  NetValueMsg values[kNetPeerLinks];
  uint8_t accepted[kNetPeerLinks];
  // Set while link 0 sent a setup for player 0 that was refused.
  uint8_t first_refused;
  uint8_t options_flag;
  NetOptionsRecord options;
  int32_t host_settings[2];  // the host's setup words 34 and 35
  int32_t host_query[2];     // the host's setup words 51 and 52
  NetSetupMsg outgoing;
  int32_t countdown;
  uint8_t last[kNetPeerLinks][kNetLastPayloadBytes];
  int32_t last_length[kNetPeerLinks];
  // The two settings words of game core that the host's setup carries.
  int32_t core_settings[2];
} NetStores;

// The tests read the stores by these offsets.
static_assert(__builtin_offsetof(NetStores, host_settings) == 1252);
static_assert(__builtin_offsetof(NetStores, countdown) == 1504);

extern NetStores GameNetStores;

// The channel-0 dispatcher: a message that arrived on link 0-2 (read during this call only).
void NetOnSessionMessage(int32_t link, const uint8_t* payload, int32_t length);

// Setups.
void NetBuildSetup(int32_t player, int32_t type);
void NetFillStats(int32_t player, uint32_t* out);
void NetSendSetup(int32_t player, int32_t type);
int32_t NetResendSetup(void);
// 1 done, -1 a link closed or a sum was wrong.
int32_t NetTakeSetups(int32_t side);
void NetSetPlayerValue(int32_t player, int32_t value);
int32_t NetGetPlayerValue(int32_t player);
int32_t NetGetType5Flag(void);
// Link `player`'s acceptance; -1: 1 when every link in use is accepted.
int32_t NetIsAccepted(int32_t player);
// What the battle rules and fighters read of the session: this console's ten option values,
// the host's time option and time limit (its setup's words 34 and 35), the options flag.
const uint32_t* NetGetOwnOptions(void);
int32_t NetGetHostSettingA(void);
int32_t NetGetHostSettingB(void);
int32_t NetGetOptionsFlag(void);
// Outside a four-player battle, a second-side player (1, 3) on the same character in the same
// colour as a first-side player (0, 2) takes another colour (mode 0 by the first's colour,
// otherwise by its own).
void NetResolveColours(int32_t mode);

// Waits and checks: each counts the shared countdown down.
void NetSetCountdown(int32_t frames);
int32_t NetCountDown(void);
int32_t NetSendSettings(void);
int32_t NetCheckSettings(void);
int32_t NetWaitAnswer(void);
void NetSendReady(void);
int32_t NetCheckReady(void);
void NetClearReady(void);
void NetSendChoice(int32_t choice);
int32_t NetCheckChoices(int32_t start);
void NetResetChoices(void);
void NetSendValue(int32_t value);
int32_t NetCheckValues(void);
int32_t NetTakeHostValue(void);
int32_t NetPeer0State(void);

// Match options.
void NetClearOptionsState(void);
void NetSendOptions(int32_t type);
int32_t NetOptionsState(void);
void NetApplyOwnOptions(void);
// Both players' option rows from an exchange: `values` in player 0's row (`values_first`) or
// player 1's, the own values in the other.
void NetAssignOptionRows(const uint32_t* values, int32_t values_first);

SDK_EXTERN_C_END
