// The body-part table and the nearest part to a point.
#include "effects/commands/eft_body_parts.h"

#include "core/base/math_utils.h"
#include "effects/commands/eft_cmd_cells.h"

namespace {

// A weight belongs to the node at the same index.
struct BodyPart {
  int8_t nodes[kBodyPartNodes];
  uint8_t weights[kBodyPartNodes];
};

// Every row keeps -1 in its last place, so a walk over a list always meets its end. A weight of 0
// does not end a list: part 0 still names nodes 9 and 13.
constexpr BodyPart kBodyPartTable[kBodyParts] = {
    {{7, 5, 9, 13, -1}, {9, 9, 0, 0, 0}},   {{5, 7, 9, 13, -1}, {9, 9, 0, 0, 0}},
    {{9, 10, 5, 11, -1}, {9, 9, 0, 0, 0}},  {{13, 14, 5, 15, -1}, {9, 9, 0, 0, 0}},
    {{17, 16, 18, -1, -1}, {9, 9, 9, 0, 0}}, {{20, 19, 21, -1, -1}, {9, 9, 9, 0, 0}},
    {{18, 17, 16, 4, -1}, {9, 9, 9, 9, 0}},  {{21, 20, 19, 4, -1}, {9, 9, 9, 9, 0}},
    {{3, 5, 9, 13, -1}, {9, 9, 0, 0, 0}},
};
constexpr float kFarthest = 99999.0f;

}  // namespace

extern "C" {

// A null model stops the loop before its first pass, leaving -1.
int32_t EftNearestBodyPart(FighterObject* fighter, const SdkVec3* point) {
  ModelInstance* model = eft_cmd::fighter_model(fighter);
  int32_t nearest = -1;
  float bound = kFarthest;
  for (int32_t part = 0; model != nullptr && part < kBodyParts; ++part) {
    const auto* m = reinterpret_cast<const SdkMat4*>(MdlNodeWorldMatrix(model, kBodyPartTable[part].nodes[0]));
    if (m == nullptr) continue;
    const SdkVec3 at = eft_cmd::translation_of(*m);
    const float d = VecDistance(&at, point);
    // The strict comparison keeps the earlier part on equal distances.
    if (d < bound) bound = d, nearest = part;
  }
  return nearest;
}

// The unsigned casts turn negative arguments into huge ones, so one comparison rejects both sides;
// the outputs then stay unwritten. At a list's end they are written: part 4, index 3 gives node
// -1, weight 0 and returns 1.
int32_t EftBodyPartNode(int32_t part, int32_t index, int32_t* node, int32_t* weight) {
  if (static_cast<uint32_t>(part) >= kBodyParts || static_cast<uint32_t>(index) >= kBodyPartNodes) return 1;
  const int32_t n = kBodyPartTable[part].nodes[index];
  if (node != nullptr) *node = n;
  if (weight != nullptr) *weight = kBodyPartTable[part].weights[index];
  return n == -1;
}

}  // extern "C"
