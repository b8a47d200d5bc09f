// No protected states are kept yet: every fighter answers a hit normally.
#include "battle/chr_hit_response.h"

extern "C" {

int32_t ChrGetHitResponse(const FighterObject*) { return 0; }

}  // extern "C"
