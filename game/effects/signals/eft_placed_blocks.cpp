/*
 * Turns a script's raw parameter words into one placed signal. Both entry points run the same
 * routine and differ only in the frame rule, which picks the matrix that carries the points and
 * the one handed on as the signal's base. A layout table says where each value lies, so a single
 * path serves both block forms. The points are carried onto the node, shifted by a node position
 * and flattened to the ground, in that order. A missing node matrix ends the work before anything
 * is sent.
 */
#include "effects/signals/eft_placed_blocks.h"

#include "battle/battle_state.h"
#include "core/base/math_utils.h"
#include "effects/objects/eft_frames.h"
#include "effects/signals/eft_signals.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kOwnerTarget = 0x1;
constexpr uint32_t kAddNodePosition = 0x2000000;
constexpr uint32_t kOpponentNodePosition = 0x4000000;  // one block: also the opponent's model
constexpr uint32_t kOnNode = 0x8000000;
constexpr uint32_t kLocalMatrix = 0x10000000;  // the opcode form: the node matrix itself
constexpr uint32_t kOnGround = 0x20000000;
constexpr uint32_t kOnOpponent = 0x40000000;
constexpr float kGroundY = 0.1f;
constexpr int kPositionRow = 12;

// Where each field lies: the block's word, or (two-block form) a word of the points' block.
struct Layout {
  // Word indexes; position, angles and the v fields take three words each, and i16 is the first of
  // five in a row.
  int i13, i12, node, flags, angles, v5, i14, v6, i21, f11, i16;
  int position, i15, v8;  // in `points` for the two-block form
};
// The two-block form moves words 3 to 9 (position, i15, v8) into their own block, so every later
// index drops by 7: flags go from 10 to 3, i16 from 23 to 16.
constexpr Layout kOneBlock = {0, 1, 2, 10, 11, 14, 17, 18, 21, 22, 23, 3, 6, 7};
constexpr Layout kTwoBlocks = {0, 1, 2, 3, 4, 7, 10, 11, 14, 15, 16, 0, 3, 4};

float as_float(uint32_t word) {
  float value;
  memcpy(&value, &word, sizeof value);
  return value;
}

SdkVec3 vec_at(const uint32_t* w) { return {as_float(w[0]), as_float(w[1]), as_float(w[2])}; }

ModelInstance* model_of(uint32_t word) { return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(word)); }

// A model passed in wins over the flags. The 0x4000000 flag picks the opponent in the one-block
// form only; with two blocks it leaves the fighter's own model chosen.
ModelInstance* chosen_model(const FighterObject* fighter, ModelInstance* model, uint32_t flags, bool one_block) {
  if (model != nullptr || fighter == nullptr) return model;
  const uint32_t opponent_flags = one_block ? (kOnOpponent | kOpponentNodePosition) : kOnOpponent;
  if ((flags & opponent_flags) == 0) return model_of(fighter->model);
  const auto* opponent = reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(fighter->target));
  return opponent != nullptr ? model_of(opponent->model) : nullptr;
}

// The node matrix the points are carried through and the signal is placed in: the script
// group's (the local matrix for two blocks or when asked, else the world matrix) or the effect
// opcode's (the world matrix; the signal's base is its orthonormal copy unless asked for the
// matrix itself).
enum class Frame { kGroup, kOpcode };

int placed(const FighterObject* fighter, ModelInstance* model, uint32_t flags, int32_t code, const uint32_t* block,
           const uint32_t* points, uint32_t message, Frame rule) {
  const bool one_block = points == nullptr;
  const Layout& at = one_block ? kOneBlock : kTwoBlocks;
  const uint32_t* place = one_block ? block : points;
  // These two are local copies because the steps below rewrite them; the script's words stay as
  // they were.
  SdkVec3 position = vec_at(place + at.position), v8 = vec_at(place + at.v8);
  const SdkVec3 angles = vec_at(block + at.angles), v5 = vec_at(block + at.v5), v6 = vec_at(block + at.v6);
  model = chosen_model(fighter, model, flags, one_block);
  const int32_t node = static_cast<int32_t>(block[at.node]);
  SdkMat4 node_matrix, orthonormal;
  const SdkMat4* base = nullptr;
  if ((flags & (kOnNode | kOnOpponent)) != 0) {
    const bool local = rule == Frame::kGroup && (!one_block || (flags & kLocalMatrix) != 0);
    const float* m = model == nullptr ? nullptr : local ? MdlNodeLocalMatrix(model, node) : MdlNodeMatrix(model, node);
    if (m == nullptr) return 0;
    // The copy keeps `base` independent of the second node lookup further down.
    memcpy(&node_matrix, m, sizeof node_matrix);
    MtxTransformPoint(&position, &node_matrix, &position);
    MtxTransformPoint(&v8, &node_matrix, &v8);
    base = &node_matrix;
    // Only the base is made orthonormal; the points above have already gone through the full
    // matrix.
    if (rule == Frame::kOpcode && (flags & kLocalMatrix) == 0) {
      EftOrthonormal(&orthonormal, &node_matrix);
      base = &orthonormal;
    }
  }
  // Adds the node's place without its rotation, on top of any carry above: a point (1, 2, 3) and a
  // node at (10, 0, 5) give (11, 2, 8).
  if ((flags & (kOpponentNodePosition | kAddNodePosition)) != 0) {
    const float* m = model != nullptr ? MdlNodeMatrix(model, node) : nullptr;
    if (m == nullptr) return 0;
    const SdkVec3 row{m[kPositionRow], m[kPositionRow + 1], m[kPositionRow + 2]};
    position = {position.x + row.x, position.y + row.y, position.z + row.z};
    v8 = {v8.x + row.x, v8.y + row.y, v8.z + row.z};
  }
  // Comes last so that it overrides whatever height the node steps produced; x and z stay.
  if ((flags & kOnGround) != 0) position.y = v8.y = kGroundY;
  const int32_t target = (flags & kOwnerTarget) != 0 ? ChrOwnerId(fighter) : 0;
  EftPlacedWords words{};
  words.i12 = static_cast<int32_t>(block[at.i12]);
  words.i13 = static_cast<int32_t>(block[at.i13]);
  words.i14 = static_cast<int32_t>(block[at.i14]);
  words.i15 = static_cast<int32_t>(place[at.i15]);
  words.i21 = static_cast<int32_t>(block[at.i21]);
  for (int i = 0; i < 5; ++i) words.i16_20[i] = static_cast<int32_t>(block[at.i16 + i]);
  words.f11 = as_float(block[at.f11]);
  // Pointers to locals are enough here, since EftSignalPlaced copies the values into the context
  // before it sends.
  words.v5 = &v5;
  words.v6 = &v6;
  words.v8 = &v8;
  return EftSignalPlaced(fighter, target, code, &position, static_cast<int32_t>(block[at.flags]), &angles, base,
                         &words, message);
}

}  // namespace

extern "C" {

int EftSignalPlacedBlocks(const FighterObject* fighter, ModelInstance* model, uint32_t flags, int32_t code,
                          const uint32_t* block, const uint32_t* points, uint32_t message) {
  return placed(fighter, model, flags, code, block, points, message, Frame::kGroup);
}

int EftSignalPlacedAtNode(const FighterObject* fighter, ModelInstance* model, uint32_t flags, int32_t code,
                          const uint32_t* block, const uint32_t* points, uint32_t message) {
  return placed(fighter, model, flags, code, block, points, message, Frame::kOpcode);
}

}  // extern "C"
