/*
 * Answers a dash reach of 0 without reading the fighter.
 */
#include "battle/attach_dash_least.h"

extern "C" {

float AttachDashEstimate(const FighterObject*) { return 0.0f; }

}  // extern "C"
