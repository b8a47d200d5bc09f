/*
 * Defines BtlCarryOver as a call that does nothing.
 */
#include "battle/btl_carry_over.h"

extern "C" {

void BtlCarryOver(FighterObject*, int32_t) {}

}  // extern "C"
