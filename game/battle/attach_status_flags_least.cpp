/*
 * Leaves the fighter's timed states untouched and accepts null.
 */
#include "battle/attach_status_flags.h"

extern "C" {

void AttachApplyStatusFlags(FighterObject*, int32_t) {}

}  // extern "C"
