#include "battle/face_lift.h"

extern "C" void ChrModelLiftTick(FighterObject*) {}
