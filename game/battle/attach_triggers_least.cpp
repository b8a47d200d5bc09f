// Nothing is equipped yet: no attachment answers.
#include "battle/attach_triggers.h"

extern "C" {

int32_t AttachTriggerCheck(FighterObject*, FighterObject*, int32_t, uint32_t) { return 0; }

}  // extern "C"
