// The game side's ranking session from its start to its end: the session record, the client
// with the installation's keys, the client's heap use serialised by the session's mutex, and
// the operation status the script polls.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Clears the session, status 1, creates the heap mutex.
void RankInit(void);
// rkgInit with the installation's keys; -105 at once when the installation names none.
int32_t RankClientInit(void);
// Waits for the running operation, aborts the ticket request and every HTTP request, ends the
// client and frees the ticket. Returns at once when the session was never started (or has
// already been ended).
void RankTerm(void);
// The client's heap: the game's main heap under the session's mutex; null when exhausted.
void* RankAlloc(uint32_t size);
void RankFree(void* block);

int32_t RankGetStatus(void);
void RankSetStatus(int32_t status);
void RankClearStatus(void);
void RankFreeResult(void);

SDK_EXTERN_C_END
