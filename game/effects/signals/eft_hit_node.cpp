// The hit signal's node: the fighter's node nearest the hit and the rule that says which node
// (or none) the listener places its effect on.
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "effects/signals/eft_signals.h"
#include "effects/system/eft_kills.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kHitNodeCode = 47;
constexpr int32_t kBodyNode = 150;
constexpr int32_t kVariantRuleCharacter = 25;
constexpr uint32_t kHeldBits = 0x2000 | 0x20000;  // action-flag bits that leave no node
constexpr uint32_t kNearestModeBit = 0x4;
constexpr float kFar = 99999.0f;

// Characters whose hits never go to the body node.
constexpr int32_t kNoNodeCharacters[] = {3, 18, 20, 21, 27, 29, 31, 38, 43, 45, 51, 53, 58, 63, 64, 65, 68, 70, 72, 73};

ModelInstance* model_of(const FighterObject* fighter) {
  return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(fighter->model));
}

bool no_node_character(int32_t character) {
  for (const int32_t c : kNoNodeCharacters) {
    if (c == character) return true;
  }
  return false;
}

}  // namespace

extern "C" {

int32_t EftHitNodeNearest(const FighterObject* fighter, const int32_t* nodes, const SdkVec3* point) {
  if (fighter == nullptr) return -1;
  ModelInstance* model = model_of(fighter);
  float best = kFar;
  int32_t result = 0;
  for (; *nodes != -1; ++nodes) {
    const float* m = model != nullptr ? MdlNodeMatrix(model, *nodes) : nullptr;
    if (m == nullptr) continue;
    const SdkVec3 at = {m[12], m[13], m[14]};
    const float d = VecDistance(point, &at);
    if (d < best) {
      best = d;
      result = *nodes;
    }
  }
  return result;
}

void EftHitNodeRule(const FighterObject* fighter, int32_t* node, int32_t* mode) {
  *mode = 1;
  *node = kBodyNode;
  if ((fighter->character == kVariantRuleCharacter && fighter->costume == 0) || no_node_character(fighter->character)) {
    *mode = 0;
  }
  ModelInstance* model = model_of(fighter);
  if (model == nullptr || MdlNodeWorldMatrix(model, kBodyNode) == nullptr ||
      (fighter->status[1] & kHeldBits) == kHeldBits) {
    *mode = 0;
    *node = 0;
  }
  if ((fighter->status[3] & kNearestModeBit) != 0) *mode = 2;
}

int EftSignalHitNode(const FighterObject* fighter, const SdkVec3* point) {
  if (fighter == nullptr) return 0;
  static const int32_t kNodes[] = {7, 5, 3, 20, 17, 14, 10, -1};
  const int32_t nearest = EftHitNodeNearest(fighter, kNodes, point);
  int32_t node, mode;
  EftHitNodeRule(fighter, &node, &mode);
  if (mode == 2) node = nearest;
  SysWork& c = GameSysWork;
  // A nearest node without a stored matrix (none of the list has one) leaves V7 as it was.
  ModelInstance* model = model_of(fighter);
  const float* stored = model != nullptr ? MdlNodeWorldMatrix(model, nearest) : nullptr;
  if (stored != nullptr) memcpy(c.msg_vectors[7], stored + 12, 3 * sizeof(float));
  c.msg_int[10] = node;
  c.msg_int[25] = mode;
  return EftSignalToList(fighter, 0, kHitNodeCode, kTaskMsgKill, 1);
}

}  // extern "C"
