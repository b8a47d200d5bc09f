// Opcode 21: shots. The pending spawn definition fired or dropped, a shot made from a
// parameter source and a kind block, the shot's four flag words and those of its definition,
// its four motion values, its placement record taken from its model's node 1, and the ground
// point of its path. A null shot takes the words and does nothing.
#include "battle/chr_aim_target.h"
#include "battle/shots/shot_kinds.h"
#include "battle/shots/shot_life.h"
#include "battle/shots/shot_params.h"
#include "battle/shots/shot_queries.h"
#include "battle/shots/shot_setup.h"
#include "battle/shots/shot_spawn.h"
#include "effects/objects/eft_frames.h"
#include "effects/script/eft_ops.h"
#include "render3d/model/mdl_nodes.h"
#include "sdk/string.h"

namespace {

// The id of the shot whose model places a record (sub-code 11).
constexpr int32_t kPlacingShotId = 4;
constexpr float kFlatPath = 0.00001f;

ShotObject* shot_at(const uint32_t* cell) { return reinterpret_cast<ShotObject*>(EftAddress(*cell)); }
FighterObject* fighter_at(const uint32_t* cell) { return reinterpret_cast<FighterObject*>(EftAddress(*cell)); }

// 0 store, 1 or, 2 and-not, 3 xor, 4 r27 = word & B; other operations nothing.
void edit_flags(const EftOp& op, uint32_t* word, uint32_t value, uint32_t operation) {
  switch (operation) {
    case 0: *word = value; break;
    case 1: *word |= value; break;
    case 2: *word &= ~value; break;
    case 3: *word ^= value; break;
    case 4: EftSetResult(op, static_cast<int32_t>(*word & value)); break;
    default: break;
  }
}

// 1: the pending definition fired from the shot's own records.
uint32_t* fire_pending(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  if (ShotObject* s = shot_at(x)) ShotSpawn(s, s->task, s->definition, &s->params, &s->kind_params, 0);
  return next;
}

uint32_t* drop_pending(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  if (ShotObject* s = shot_at(x)) s->definition = nullptr;
  return next;
}

// 3 takes A, B and C; 10 takes A, B and one word.
uint32_t* skip(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  if (op.arg == 3) return EftOpNext(op, &c, next);
  return next + 1;
}

// 5: a shot of fighter A (model B) from parameter source C and kind block D, with words w0,
// w1 (its effect) and w2 (its tag); r27/r28 = the shot, null when none was made, its set-up
// failed (which frees it), or C or D is missing.
uint32_t* create(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  ShotObject* shot = nullptr;
  const auto* source = EftAddress(*c);
  const auto* block = reinterpret_cast<const int32_t*>(EftAddress(*d));
  FighterObject* owner = fighter_at(a);
  if (source != nullptr && block != nullptr && owner != nullptr) {
    ShotParams params;
    ShotKindParams copy;
    memset(&copy, 0, sizeof copy);
    ShotBuildParams(&params, source);
    ShotCopyParam(&copy, block, block[0]);
    shot = ShotCreate(owner, copy.kind, static_cast<int32_t>(w[0]), static_cast<int32_t>(w[1]), *b, &params);
    if (shot != nullptr) {
      shot->set.reaction_ids[2] = static_cast<int32_t>(w[2]);
      ShotTaskWork* task = ShotKindSetup(owner, ChrGetAimTarget(owner), shot, &params, &copy);
      if (task == nullptr) {
        shot = nullptr;
      } else {
        shot->words_2824[0] = shot->words_2824[1] = 0;
        ShotInitFromDef(shot, task, &params);
        shot->set.reaction_ids[2] = static_cast<int32_t>(w[2]);
        shot->definition = nullptr;
      }
    }
  }
  EftSetResults(op, static_cast<int32_t>(EftWordOf(shot)));
  return w + 3;
}

// 6: flag word `index` (0-3, from the class flags on) of shot A; 9: the pending definition's
// flag word. Words: the index (6 only), the operation.
uint32_t* flags(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  ShotObject* s = shot_at(a);
  if (op.arg == 9) {
    if (s != nullptr && s->definition != nullptr) edit_flags(op, &s->definition->flags, *b, w[0]);
    return w + 1;
  }
  if (w[0] > 3) {
    EftScriptFault(op.instance, "shot flag word outside 0-3");
    return nullptr;
  }
  if (s != nullptr) {
    uint32_t* const words[] = {&s->class_flags, &s->mode_flags, &s->behaviour_flags, &s->state};
    edit_flags(op, words[w[0]], *b, w[1]);
  }
  return w + 2;
}

// 7: the four motion values (speed, its factor, minimum, maximum): 0 A = the speed of shot B;
// 1 speed = B, 2 += B, 3 x= B; 4, 5, 6: the minimum, the maximum, the factor = B.
uint32_t* motion(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  const float v = EftFloat(b);
  if (w[0] == 0) {
    const ShotObject* from = shot_at(b);
    EftSetFloat(a, from != nullptr ? from->speed : 0.0f);
    return w + 1;
  }
  ShotObject* s = shot_at(a);
  if (s == nullptr) return w + 1;
  switch (w[0]) {
    case 1: s->speed = v; break;
    case 2: s->speed += v; break;
    case 3: s->speed *= v; break;
    case 4: s->min_speed = v; break;
    case 5: s->max_speed = v; break;
    case 6: s->speed_factor = v; break;
    default: break;
  }
  return w + 1;
}

// 11: the placement matrix (from word 8) of the record B holds = node 1 of the model of
// fighter A's shot 4, its axes made orthonormal and its z axis and translation kept as they
// are; that shot's previous position = its position.
uint32_t* place_record(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  ShotObject* s = ShotFindById(fighter_at(a), kPlacingShotId);
  auto* model = s != nullptr ? reinterpret_cast<ModelInstance*>(EftAddress(s->model)) : nullptr;
  const auto* node = model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeMatrix(model, 1)) : nullptr;
  uint32_t* record = EftAddress(*b);
  if (node == nullptr || record == nullptr) return next;
  SdkMat4 placed;
  EftOrthonormal(&placed, node);
  placed.rows[2] = node->rows[2];
  placed.rows[3] = node->rows[3];
  memcpy(record + 8, &placed, sizeof placed);
  s->previous_position = s->position;
  return next;
}

// 13: A = (x, 0, z) where the path from the previous position along the direction meets
// y = 0; a component too flat to meet it is the direction's own. r27/r28 = the components met.
uint32_t* ground_point(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const ShotObject* s = shot_at(b);
  if (s == nullptr) return next;
  const SdkVec3& p = s->previous_position;
  const SdkVec3& d = s->direction;
  int32_t met = 0;
  float out[3] = {d.x, 0.0f, d.z};
  const float comps[2] = {d.x, d.z};
  const float starts[2] = {p.x, p.z};
  for (int i = 0; i < 2; ++i) {
    if (__builtin_fabsf(comps[i] * d.y) < kFlatPath) continue;
    out[i * 2] = starts[i] - p.y * comps[i] / d.y;
    ++met;
  }
  memcpy(a, out, sizeof out);
  EftSetResults(op, met);
  return next;
}

constexpr EftSubRow kRows[] = {
    {1, 0, fire_pending}, {2, 0, drop_pending}, {3, 3, skip},   {5, 0, create},        {6, 6, flags},
    {7, 0, motion},       {9, 9, flags},        {10, 10, skip}, {11, 0, place_record}, {13, 0, ground_point},
};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpShot(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
