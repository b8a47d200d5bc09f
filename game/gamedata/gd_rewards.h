// Rewards: collectable items drawn by tier for a result, or given once per rule battle, and
// the share of unlock flags of a group.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kGdRewardItems = 252 };

// An item of the tier not yet obtained, drawn at random and marked obtained and new; the
// tier below when all are obtained; 0 at tier 0 (and outside 0-5).
int32_t GdRewardDraw(int32_t tier);
// Rule 54 gives item 252 once; rules below 50 the item of the grade's row once; else 0.
int32_t GdRewardForRule(int32_t grade, int32_t rule);
// In game mode 3 the rule's reward; else the tier of a count (kind 2) or a time in frames
// (kind 1) drawn from; 0 for other kinds.
int32_t GdRewardForResult(int32_t kind, int32_t ignored, int32_t value);
// How many of the items 1-252 are obtained.
int32_t GdRewardCount(void);
// The share of set unlock flags of a group's range, times 100.
float GdUnlockPercent(int32_t group);

SDK_EXTERN_C_END
