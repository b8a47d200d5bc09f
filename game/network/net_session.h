// The wireless battle session over the links: the watch the main loop asks every frame of a
// session, and the session's end when a link is lost (the connection-lost dialog, the links
// taken down, the game handed back to the menus).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kNetOptionWords = 10,
  // The timed watch ends the session at its 240th call of one wait.
  kNetStalledCalls = 240,
  // Set in the battle state's first word when a lost session handed the game back.
  kBattleFlagSessionLost = 0x100,
  // Mismatches from which a lost session is told as a difference of the game data.
  kNetMismatchLimit = 43
};

typedef struct NetSession {
  // Set once the two players' option rows were filled from an exchange; cleared only when a
  // session ends.
  int32_t exchanged;
  // Player 0's option row as it stood before the session.
  uint32_t own_options[kNetOptionWords];
  // Refused setups, wrong sums and settings that differ, since the last differs dialog.
  int32_t mismatches;
} NetSession;
// The tests read the count at this offset.
static_assert(__builtin_offsetof(NetSession, mismatches) == 44);

extern NetSession GameNetSession;

// The dialog's texts (Shift JIS, lines broken by LF).
extern const char NetSwitchText[];
extern const char NetLostText[];
extern const char NetDiffersText[];

// The links taken down: the workers stopped, every stream and datagram socket closed, the
// group left with the end-of-battle reason.
void NetTakeLinksDown(void);
// The options handed back: the exchanged flag cleared and, outside a four-player battle, both
// players' option rows given the own values again.
void NetRestoreOwnOptions(void);
// The game speed setting taken from the script's system variable 12 and applied.
void NetRestoreSpeed(void);
// Before a session: the received setups, values and acceptances and the outgoing setup
// cleared; the own option values re-read while the options are not exchanged.
void NetResetSession(void);
// 1 while the game is in a wireless session (game mode 7 with a link kind).
int32_t NetInSession(void);
// The watch of every frame: 1 while the session stands, 0 after it ended.
int32_t NetWatchLink(void);
// The watch of a wait: the caller's counter goes up each call; the session ends at the
// kNetStalledCalls-th. 1 while the session stands, 0 after it ended.
int32_t NetWatchLinkTimed(int32_t* counter);
// One more mismatch of the two consoles' data.
void NetCountMismatch(void);
// Shows the text (the differs text instead of the lost text once kNetMismatchLimit
// mismatches were counted; the count starts again), takes the links down and hands the game back; runs its own frames until
// done. 1.
int32_t NetConnectionLost(const char* text);

SDK_EXTERN_C_END
