/*
 * Gives both reset hooks empty bodies, so calling them changes nothing.
 */
#include "battle/btl_round_resets.h"

extern "C" {

void ChrVitalsReset(FighterObject*, int32_t) {}
void BtlCarryOver(FighterObject*, int32_t) {}

}  // extern "C"
