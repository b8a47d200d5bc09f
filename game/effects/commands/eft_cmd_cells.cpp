// The node matrices and directions the emitter and frame commands place things by.
#include "effects/commands/eft_cmd_cells.h"

#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "render3d/model/mdl_nodes.h"

namespace eft_cmd {

namespace {

constexpr int32_t kQuarterTurn = 0x4000, kThreeQuarterTurn = 0xC000;
// 65536 / 360, the units in one degree.
constexpr float kAnglePerDegree = 182.04445f;

}  // namespace

ModelInstance* fighter_model(const FighterObject* fighter) {
  return fighter != nullptr ? reinterpret_cast<ModelInstance*>(EftAddress(fighter->model)) : nullptr;
}

const SdkMat4* model_node(ModelInstance* model, int32_t n) {
  return model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(model, n)) : nullptr;
}

const SdkMat4* fighter_node(const FighterObject* fighter, int32_t n) { return model_node(fighter_model(fighter), n); }

// The direction is built in the node's own space from offset angles, then rotated. With a and b
// both 0 the angles passed are 0xC000 and -0x4000.
SdkVec3 angles_on(const SdkMat4* node, int32_t a, int32_t b) {
  SdkVec3 d, out;
  MathDirFromAngles(&d, kThreeQuarterTurn - b, -(a + kQuarterTurn));
  MtxRotateVector(&out, node, &d);
  return out;
}

// 90 degrees gives 0x4000. The result is not wrapped, so 360 gives 65536 and negative degrees stay
// negative.
int32_t degrees_angle(float degrees) { return static_cast<int32_t>(degrees * kAnglePerDegree); }

}  // namespace eft_cmd
