#include "effects/hits/eft_hit_effect.h"

extern "C" void EftSpawnHitEffect(FighterObject*, FighterObject*, const SdkVec3*, const SdkVec3*, const void*, int32_t,
                                  int32_t, const void*) {}
