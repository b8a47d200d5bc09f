// The wireless session's state as the battle set-up and the HUD ask it. No wireless session is
// made yet: the answers are those of a console that plays alone unless a session's form is set.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The link kind (1 one to one, 2 several consoles) in game mode 7, else 0.
int32_t AdhocGetLinkKind(void);
void AdhocSetLinkKind(int32_t kind);
// 1 when a peer ranks before this console.
int32_t AdhocIsGuest(void);
// The consoles of the session, this one included.
int32_t AdhocGetPlayerCount(void);
// This console's player index in the session (0-3).
int32_t AdhocGetOwnIndex(void);
// The session's consoles (1-4) and this console's index in it (0 to consoles - 1); other
// values are ignored.
void AdhocSetSessionForm(int32_t consoles, int32_t own_index);
// Whether the worker thread (1) or the frame (0) polls the sockets.
void AdhocSetPollInThread(int32_t flag);
int32_t AdhocGetPollInThread(void);
// The link record's second index word.
void AdhocSetIndexWord(int32_t value);
int32_t AdhocGetIndexWord(void);
// Word i (0 or 1) of the pairing words received from the host console; -1 none.
int32_t NetPairWord(int32_t i);

SDK_EXTERN_C_END
