#include "battle/motion_rate.h"

#include "sdk/string.h"

namespace {

constexpr uint32_t kStepWord = 12;
constexpr float kFrameStep = 1.0f / 60.0f;

}  // namespace

extern "C" {

float BtlMotionRate(const FighterObject* fighter) {
  if (fighter == nullptr || fighter->side_record == 0) return 1.0f;
  float step;
  memcpy(&step, reinterpret_cast<const uint8_t*>(fighter->side_record) + kStepWord, 4);
  return step / kFrameStep;
}

void BtlApplyMotionSpeed(FighterObject*) {}

}  // extern "C"
