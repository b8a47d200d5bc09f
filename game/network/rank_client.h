// The ranking client's state: the heap callbacks the game side hands it, the two key
// schedules and the temporary password with the tick it arrived at. The password and the
// keys are credentials: nothing here is ever printed.
#pragma once

#include <stdint.h>

#include "sdk/blowfish.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

typedef void* (*RankAllocCallback)(uint32_t size);
typedef void (*RankFreeCallback)(void* block);

enum { kRankMacBytes = 6, kRankPsidBytes = 16 };

struct RankClient {
  RankAllocCallback alloc;
  RankFreeCallback free;
  BlowfishKey* body_key;
  BlowfishKey* token_key;
  char* tmp_password;  // from its "_" on; null until a response brings one
  uint64_t tmp_tick;   // the clock when it arrived
  uint8_t mac[kRankMacBytes];
  uint8_t psid[kRankPsidBytes];
  void* result;       // the last operation's result record
  uint8_t* response;  // the response body its texts point into
};

extern RankClient GameRankClient;

void* rkgMemAlloc(uint32_t size);
void rkgMemFree(void* block);

// Keeps the heap callbacks, clears the server information, makes both key schedules (the
// keys themselves are not kept) and reads the console's MAC address and OpenPSID. 0, -101, or
// the platform's failure (nothing kept then).
int32_t rkgInit(RankAllocCallback alloc, RankFreeCallback free, const uint8_t* body_key, uint32_t body_key_length,
                const uint8_t* token_key, uint32_t token_key_length);
// Frees the temporary password, the current response, the server information's texts and
// both schedules.
void rkgTerm(void);
// Forgets the temporary password.
void rkgDropTmpPasswd(void);
// Frees the current result record and the response body.
void rkgFreeResponse(void);

SDK_EXTERN_C_END
