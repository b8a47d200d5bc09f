// The opponents of a started mode-3 rule, drawn into its working record.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Builds rule `rule`'s working record from its master record: explicit rows, then characters
// drawn from the class rows without the players' own, the excluded and the explicit ones.
void ProgBuildRuleRoster(int32_t rule);
// The character's partner link when it passes the row's unlock rule and a draw below
// `percent`; 0 none.
int32_t ProgPickPartner(int32_t character, uint32_t row_flags, int32_t percent);
// The alternate form a drawn character may be replaced by; 0 none.
int32_t ProgAltCharId(int32_t c);

SDK_EXTERN_C_END
