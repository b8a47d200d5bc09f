// Opcode 22: fighters and the battle. This file holds the fighter, status, gauge, event and
// side-flag rows and the rows that only take their words; the view, camera, sound and
// geometry rows are in eft_op_battle_view.cpp. A null fighter takes the words and does
// nothing.
#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "battle/pair_event.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "effects/script/eft_battle_rows.h"
#include "effects/signals/eft_placed_blocks.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/model_parts.h"
#include "network/adhoc_link.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/cam_track.h"
#include "secondary_motion/bone_follow.h"

namespace {

constexpr uint32_t kLocked = 0x20000;      // 17: on the record's first or second word
constexpr uint32_t kDrawBit = 0x40;        // SysWork's draw-enable word
constexpr uint32_t kSideBit7 = 0x80;       // the battle's side flags
constexpr uint32_t kFourPlayers = 0x80000000u;
constexpr uint32_t kRuleGauge = 0x1;
constexpr int32_t kLinkMode = 7;
constexpr int32_t kFollowingCharacter = 67;
constexpr int32_t kFighterShown = 0x1;  // status word 6: hidden while set

FighterObject* fighter_at(const uint32_t* cell) { return reinterpret_cast<FighterObject*>(EftAddress(*cell)); }
ModelInstance* model_of(const FighterObject* f) {
  return f != nullptr ? reinterpret_cast<ModelInstance*>(EftAddress(f->model)) : nullptr;
}
SdkVec3& position_of(FighterObject* f) { return *reinterpret_cast<SdkVec3*>(f->position); }
bool side_bit7() { return (GameBattle.side_flags & kSideBit7) != 0; }

// Rows that only take their words: `arg` is the operand count (low nibble) and the inline
// words after them (high nibble).
uint32_t* skip(const EftOp& op) {
  const uint32_t operands = op.arg & 0xF;
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = operands == 1 ? EftOp1(op, &a) : EftOp2(op, &a, &b);
  for (uint32_t i = 2; i < operands; ++i) next = EftOpNext(op, &a, next);
  return next + (op.arg >> 4);
}

// 17: flag 0x20000 on the second word of A's record (k = 1) or its first (k = 2-4).
uint32_t* lock_record(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  uint32_t* record = EftAddress(*a);
  if (record != nullptr && w[0] >= 1 && w[0] <= 4) record[w[0] == 1 ? 1 : 0] |= kLocked;
  return w + 1;
}

// 22: fighter A's model root moved to B, the fighter synced to it and pushed out of the stage.
uint32_t* move_root(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  FighterObject* f = fighter_at(a);
  ModelInstance* m = model_of(f);
  if (m == nullptr) return next;
  MdlSetRootPos(m, reinterpret_cast<const SdkVec3*>(b));
  ModelInstMovedHook(m);
  ChrSyncPositionFromModel(f);
  ChrResolveStageCollision(f);
  return next;
}

// The model-part rows take fighter A, whose body model carries the parts; B and C are
// signed 16-bit values. 67: the sub-parts of code B shown (C = 1) or hidden, the others left;
// 71: whether the first part of class C with code B is shown (0 for a null fighter).
int32_t half(const uint32_t* cell) { return static_cast<int16_t>(*cell); }

uint32_t* parts_show(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  if (FighterObject* f = fighter_at(a)) ModelPartShow(f, half(b), half(c), kPresetSubParts, 1);
  return next;
}

uint32_t* parts_shown(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const FighterObject* f = fighter_at(a);
  EftSetResults(op, f != nullptr ? ModelPartIsShown(f, half(b), static_cast<uint32_t>(half(c))) : 0);
  return next;
}

// 68 and 69: preset B on the second class (68) or the main one (69); the word's signed low
// half goes with it.
uint32_t* parts_preset(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  const uint32_t low = static_cast<uint32_t>(static_cast<int16_t>(w[0]));
  if (FighterObject* f = fighter_at(a)) ModelPartApplyPreset(f, half(b), low, op.arg == 68 ? 1 : 0);
  return w + 1;
}

uint32_t* position(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  if (FighterObject* f = fighter_at(a)) *reinterpret_cast<SdkVec3*>(b) = position_of(f);
  return next;
}

// 50: a lean by character id.
uint32_t* character_lean(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const FighterObject* f = fighter_at(x);
  float lean = 0.0f;
  switch (f != nullptr ? f->character : -1) {
    case 10: lean = -0.46f; break;
    case 11: case 25: lean = -0.2f; break;
    case 23: lean = -0.52f; break;
    case 37: case 41: lean = -0.26f; break;
    default: break;
  }
  uint32_t word;
  EftSetFloat(&word, lean);
  EftSetResults(op, static_cast<int32_t>(word));
  return next;
}

// 51: status word 1 has 0x1000000, or 0x2000 while the fighter's own set has bit 0x2 of its
// word 10.
uint32_t* guarding(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const FighterObject* f = fighter_at(x);
  const uint32_t s1 = f != nullptr ? f->status[1] : 0;
  const bool yes = (s1 & 0x1000000) != 0 || ((s1 & 0x2000) != 0 && (f->attack_set.flags_b & 0x2) != 0);
  EftSetResults(op, yes);
  return next;
}

// 53: whether fighter A's gauge may be spent: 0 without gauge or knocked out; without bit
// 0x2000000 of status word 1, 2 under battle rule 0x1; with it, 2 in a several-console link
// game when the fighter under test (B for character 10) is another console's human.
uint32_t* gauge_gate(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const FighterObject* f = fighter_at(a);
  if (f == nullptr) return next;
  int32_t answer = 0;
  if (BtlGetGauge(f) != 0.0f && (f->status[0] & 0x1000) == 0) {
    if ((f->status[1] & 0x2000000) == 0) {
      answer = (GameBattle.battle_flags & kRuleGauge) != 0 ? 2 : 0;
    } else if (GameBattle.game_mode == kLinkMode && AdhocGetLinkKind() == kAdhocKindSeveral) {
      const FighterObject* t = f->character == 10 ? fighter_at(b) : f;
      const bool remote = t != nullptr && t->player != AdhocGetOwnIndex() && (AdhocIsGuest() != 0 || t->controller == 0);
      answer = remote ? 2 : 0;
    }
  }
  EftSetResults(op, answer);
  return next;
}

// 54: B / 100 added to the gauge unless status slots, status word 1 or the display word bar it.
uint32_t* add_gauge(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  FighterObject* f = fighter_at(a);
  if (f == nullptr || ChrStatusFlagsA(f, 0x18) != 0 || (f->status[1] & 0x81000000u) != 0 || (f->status[6] & 1) != 0) {
    return next;
  }
  BtlAddGauge(f, EftFloat(b) / 100.0f);
  return next;
}

const FighterObject* event_fighter(int i) { return ChrGetBySlot(BtlPairEvent()->slots[i]); }

// 55: B = the event's contest counter, negated for its second fighter.
uint32_t* contest(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  int32_t n = BtlPairEvent()->clash_balance;
  const FighterObject* first = event_fighter(0);
  if (first != nullptr && event_fighter(1) != nullptr && fighter_at(a) != first) n = -n;
  EftSetInt(b, n);
  return next;
}

// 56 and 212: X is the event's first fighter (56), or its second while the event is a paired
// one (212).
uint32_t* event_member(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const bool paired = op.arg == 0 || BtlIsEventKindA() != 0;
  EftSetResults(op, paired && fighter_at(x) == event_fighter(op.arg) && fighter_at(x) != nullptr);
  return next;
}

// 57 and 59: the draw bit and side flag bit 7, cleared (arg 0) or set (arg 1) as X asks.
uint32_t* draw_bit(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const int32_t v = EftInt(x);
  if (op.arg == 0) {
    GameSysWork.draw_enable &= ~kDrawBit;
    if (v == 1) BattleSideFlagsClearBit7();
  } else {
    if (GameSysWork.draw_enable != 0) GameSysWork.draw_enable |= kDrawBit;
    if (v == 0 || v == 1) BattleSideFlagsSetBit7();
  }
  return next;
}

// 58: 0 when X is 0 and side bit 7 is set, else 1; 142, 211: side bit 7 as 0 or 1.
uint32_t* side_flag(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = op.arg == 0 ? EftOp1(op, &x) : op.pc + 1;
  EftSetResults(op, op.arg == 0 ? !(EftInt(x) == 0 && side_bit7()) : side_bit7());
  return next;
}

uint32_t* clear_colour(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  SysSetClearColor(*x & 0xFF, (*x >> 8) & 0xFF, (*x >> 16) & 0xFF);
  return next;
}

uint32_t* set_side_flag(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  if (*x != 0) BattleSideFlagsSetBit7();
  else BattleSideFlagsClearBit7();
  return next;
}

// The motion record's word n (0 without one).
uint32_t motion_word(const FighterObject* f, int n) {
  const uint32_t* m = f != nullptr ? EftAddress(f->side_record) : nullptr;
  return m != nullptr ? m[n] : 0;
}

// 80: standing (action 0, motion 0) or crouching (action 8, motion 10).
uint32_t* at_rest(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const FighterObject* f = fighter_at(x);
  const uint32_t motion = motion_word(f, 7);
  EftSetResults(op, f != nullptr && ((f->action == 0 && motion == 0) || (f->action == 8 && motion == 10)));
  return next;
}

// 92: word 41 of the record the motion record's second word names.
uint32_t* motion_float(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const uint32_t* record = EftAddress(motion_word(fighter_at(x), 1));
  if (record != nullptr) EftSetResults(op, static_cast<int32_t>(record[41]));
  return next;
}

// 81: r27 = 1 and r28 = the distance between fighters A and B; 0 and 0 without both.
uint32_t* distance(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  FighterObject *f = fighter_at(a), *g = fighter_at(b);
  const bool both = f != nullptr && g != nullptr;
  uint32_t d = 0;
  if (both) EftSetFloat(&d, VecDistance(&position_of(f), &position_of(g)));
  EftReg(op, kEftResult) = both;
  EftReg(op, kEftResult2) = static_cast<int32_t>(d);
  return next;
}

// 82: r28 = the node of the list nearest point B (strictly nearer wins; 7 when none has a
// matrix, -1 without a fighter).
uint32_t* nearest_node(const EftOp& op) {
  static constexpr int32_t kNodes[] = {7, 5, 3, 20, 17, 14, 10};
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const FighterObject* f = fighter_at(a);
  int32_t best = -1;
  if (f != nullptr) {
    best = kNodes[0];
    float nearest = 99999.0f;
    for (const int32_t n : kNodes) {
      const float* m = model_of(f) != nullptr ? MdlNodeMatrix3(model_of(f), n) : nullptr;
      if (m == nullptr) continue;
      const SdkVec3 at{m[12], m[13], m[14]};
      const float d = VecDistance(&at, reinterpret_cast<const SdkVec3*>(b));
      if (d < nearest) nearest = d, best = n;
    }
  }
  EftReg(op, kEftResult2) = best;
  return next;
}

// 90 and 91: a signal placed at a node of model B (or of fighter A's, or its opponent's) with
// message C, flags w0 and code w1, from the one block (90) or the two blocks (91) that the
// relative words after them name.
uint32_t* placed_signal(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp3(op, &a, &b, &c);
  const auto relative = [](const uint32_t* word) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(word) + static_cast<int32_t>(*word));
  };
  const uint32_t* points = op.arg == 91 ? relative(w + 3) : nullptr;
  EftSignalPlacedAtNode(fighter_at(a), reinterpret_cast<ModelInstance*>(EftAddress(*b)), w[0], EftInt(&w[1]),
                        relative(w + 2), points, *c);
  return w + (op.arg == 91 ? 4 : 3);
}

// 100: the partner word; 140: boost mode; 141: the stage id; 144: a timed state's hit flag.
uint32_t* fighter_value(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  const FighterObject* f = fighter_at(x);
  const uint32_t* word = next;
  if (op.arg == 144) ++next;
  int32_t v = 0;
  if (f != nullptr && op.arg == 100) v = static_cast<int32_t>(f->partner);
  if (f != nullptr && op.arg == 140) v = ChrInBoostMode(f);
  if (f != nullptr && op.arg == 144) v = ChrTestTimedState(f, *word, -1);
  EftSetResults(op, v);
  return next;
}

uint32_t* battle_value(const EftOp& op) {
  int32_t v = 0;
  if (op.arg == 141) v = GameBattle.stage;
  else if (op.arg == 145) v = GameBattle.game_mode == kLinkMode || (GameBattle.battle_flags & kFourPlayers) != 0;
  else v = BtlIsEventKindA();
  EftSetResults(op, v);
  return op.pc + 1;
}

uint32_t* camera_mode(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  if (const FighterObject* f = fighter_at(a)) CamRequestMode(f->player, EftInt(b));
  return next;
}

// 120: A's status slot of kind B, added with flag words C and D when there is none; 122: found.
uint32_t* status_slot(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  if (op.arg == 120) next = EftOpNext(op, &d, EftOpNext(op, &c, next));
  FighterObject* f = fighter_at(a);
  FighterStatusSlot* slot = f != nullptr ? ChrStatusFind(f, EftInt(b)) : nullptr;
  if (slot == nullptr && f != nullptr && op.arg == 120) slot = ChrStatusAdd(f, EftInt(b), *c, *d);
  EftSetResults(op, static_cast<int32_t>(EftWordOf(slot)));
  return next;
}

uint32_t* status_clear(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  if (op.arg == 121) {
    uint32_t* next = EftOp1(op, &a);
    ChrStatusClear(reinterpret_cast<FighterStatusSlot*>(EftAddress(*a)));
    return next;
  }
  uint32_t* next = EftOp2(op, &a, &b);
  ChrStatusRemoveKind(fighter_at(a), EftInt(b));
  return next;
}

// 143: (A, w0 target, w2 flags, B frames, w1 mode); 146: (A, B target, w1 flags, C frames, w0 mode).
uint32_t* timed_state(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  if (op.arg == 146) w = EftOpNext(op, &c, w);
  FighterObject* f = fighter_at(a);
  if (f != nullptr && op.arg == 143) ChrApplyTimedState(f, EftInt(&w[0]), w[2], EftInt(b), EftInt(&w[1]));
  if (f != nullptr && op.arg == 146) ChrApplyTimedState(f, EftInt(b), w[1], EftInt(c), EftInt(&w[0]));
  return w + (op.arg == 143 ? 3 : 2);
}

// 160-162: the bone followers of a character-67 fighter's model made, stepped (not while its
// display word hides it) and freed.
uint32_t* bone_follow(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  FighterObject* f = fighter_at(x);
  ModelInstance* m = model_of(f);
  if (m == nullptr || f->character != kFollowingCharacter) return next;
  if (op.arg == 160) BoneFollowCreate(m);
  else if (op.arg == 162) BoneFollowDestroy(m);
  else if ((f->status[6] & kFighterShown) == 0) BoneFollowUpdate(m, f, reinterpret_cast<BoneFollowContext*>(EftAddress(m->chain_owner)));
  return next;
}

// 170 with W = 0: B = fighter A's remaining life.
uint32_t* life_left(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  const FighterObject* f = fighter_at(a);
  if (w[0] == 0 && f != nullptr) EftSetInt(b, BtlLifeLeft(f));
  return w + 1;
}

using namespace eft_battle;
constexpr EftSubRow kRows[] = {
    {0, 0, view_matrix_row},  {1, 0, view_vector},     {2, 1, skip},             {3, 0, shake},
    {4, 1, skip},             {7, 0x11, skip},         {10, 1, skip},            {17, 0, lock_record},
    {20, 0, ground},          {21, 6, skip},           {22, 0, move_root},       {23, 0, position},
    {25, 0, camera_distance}, {27, 3, skip},           {30, 0, sound},           {31, 3, skip},
    {33, 2, skip},            {34, 0, camera_heading}, {35, 3, skip},            {36, 0, colour_jitter},
    {40, 0, matrix_height},   {50, 0, character_lean}, {51, 0, guarding},        {53, 0, gauge_gate},
    {54, 0, add_gauge},       {55, 0, contest},        {56, 0, event_member},    {57, 0, draw_bit},
    {58, 0, side_flag},       {59, 1, draw_bit},       {65, 0, clear_colour},    {66, 0, set_side_flag},
    {67, 0, parts_show},      {68, 68, parts_preset},  {69, 69, parts_preset},  {71, 0, parts_shown},
    {70, 0, binding_capsule}, {80, 0, at_rest},        {81, 0, distance},        {82, 0, nearest_node},
    {90, 90, placed_signal},  {91, 91, placed_signal}, {92, 0, motion_float},    {99, 0x17, skip},
    {100, 100, fighter_value}, {115, 0, camera_mode},
    {120, 120, status_slot},  {121, 121, status_clear}, {122, 122, status_slot}, {123, 123, status_clear},
    {126, 126, spline},       {127, 0, table_rotation}, {128, 0, translation_difference}, {129, 129, spline},
    {130, 0, pair_rotation},  {140, 140, fighter_value}, {141, 141, battle_value}, {142, 1, side_flag},
    {143, 143, timed_state},  {144, 144, fighter_value}, {145, 145, battle_value}, {146, 146, timed_state},
    {152, 0, vector_angle},
    {160, 160, bone_follow},  {161, 161, bone_follow}, {162, 162, bone_follow},  {170, 0, life_left},
    {200, 2, skip},           {210, 210, battle_value}, {211, 1, side_flag},     {212, 1, event_member},
};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpBattle(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
