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

struct RankClient {
  RankAllocCallback alloc;
  RankFreeCallback free;
  BlowfishKey* body_key;
  BlowfishKey* token_key;
  char* tmp_password;  // from its "_" on; null until a response brings one
  uint64_t tmp_tick;   // the clock when it arrived
};

extern RankClient GameRankClient;

void* rkgMemAlloc(uint32_t size);
void rkgMemFree(void* block);

SDK_EXTERN_C_END
