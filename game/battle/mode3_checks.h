// The current mode-3 rule's checks, its attachment-set restriction and the availability of
// a rule.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Kind 0: 0 when the rule forbids it in game mode 3; 1 its single, pair or series flag;
// 2 whether character a may be chosen; 3 the first allowed fixed set; 4 a when set a is usable.
int32_t ProgCheckRule(int32_t a, int32_t kind);
// In game mode 3, the sets rule `rule` allows; 1 when some allowed set is owned or nothing is
// restricted, 0 without a record, an open flag or an owned allowed set.
int32_t ProgApplySetRestriction(int32_t rule);
// Under a restriction, the set every tournament entry with a character is forced to.
void ProgForceRuleSet(void);
// Whether rule `rule` may be started, by the parts of `want` (bits 1, 2, 4).
int32_t ProgRuleAvailable(int32_t rule, int32_t want);

SDK_EXTERN_C_END
