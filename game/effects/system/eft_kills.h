// The effects' two kill broadcasts: the kill message to every task, its meaning in the
// message context written just before.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The kill message, which is also the effect signal.
enum : uint32_t { kTaskMsgKill = 0x1000 };
enum EftKillCode : int32_t { kKillAll = 1001, kKillOwner = 1010 };

void EftKillAll(void);
// Nothing for a null owner.
void EftKillByOwner(void* owner);

SDK_EXTERN_C_END
