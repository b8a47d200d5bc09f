// The random angles the script commands build directions from: fine steps of 1/256 turn,
// the sixteen compass points and the steps of a half turn.
#include "core/base/math_curves.h"
#include "effects/commands/eft_commands.h"
#include "effects/common/eft_rand.h"

extern "C" {

int32_t EftRandFineAngle(int32_t low, int32_t high) {
  const int32_t r = EftRandInt(low, high);
  return r >= 0 && r <= 15 ? r * 256 : 0;
}

int32_t EftRandCompassAngle(int32_t low, int32_t high) {
  const int32_t r = MathWrapAddInt(EftRandInt(low, high), 0, 0, 15);
  return (0x7000 - r * 0x1000) & 0xFFFF;
}

int32_t EftRandHalfTurnStep(int32_t low, int32_t high) {
  const int32_t r = EftRandInt(low, high);
  return r >= 0 && r <= 8 ? r * 0x1000 : 0;
}

}  // extern "C"
