/*
 * Gives the event-step calls empty bodies, so calling them changes no state.
 */
#include "battle/pair_event_holds.h"

extern "C" {

void BtlSetEventMotionSpeed(float) {}
void BtlFreezeOthers(void) {}
void BtlEventStopPair(void) {}
void BtlResumeOthers(void) {}
void BtlUnfreezeAll(void) {}
void BtlStopOthers(void) {}

}  // extern "C"
