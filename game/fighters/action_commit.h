// The commit of a fighter's action: a queued or requested action applied, a partner switch
// settled, the action sent to the peers in wireless play and the old action's state reset.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum {
  kActionOutOfPlay = 19,
  kActionSwitch = 192,
  kActionSwitchAlt = 193,  // the partner switch of the characters that have their own
};

// Bits of +528 the commit reads.
enum : uint32_t {
  kActionRequested = 0x400,
  kActionQueued = 0x800,
};

// 1 when a commit happened.
int32_t ChrCommitAction(FighterObject* fighter);
// The detail word an action message carries.
int32_t ChrActionNetDetail(const FighterObject* fighter);

SDK_EXTERN_C_END
