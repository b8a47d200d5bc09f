#include "battle/btl_launch.h"

extern "C" {

void BtlSetupLaunch(FighterObject*) {}

}  // extern "C"
