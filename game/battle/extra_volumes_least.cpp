// No extra volume lists are built yet: nothing is marked, nothing drops.
#include "battle/extra_volumes.h"

extern "C" {

void VolDropMarkedA(FighterObject*) {}
void VolDropMarkedB(FighterObject*) {}

}  // extern "C"
