// Command 23's rows over the records this build keeps for shots: the spawn definition fired
// again (0) or dropped (1), changes queued for the shot's after-hits change (2) and applied at
// once (15 form 6), the shot's deferred end (7), the per-slot parameter and kind tables the
// shot spawner reads (27, 28), a shot's stage-collision body (30, 31), the body part nearest a
// point (39), a fighter's shots of one id counted (45) and its first shot of an id ended (51).
// Each form takes its form word and the words it names.
#include "battle/shots/shot_checks.h"
#include "battle/shots/shot_gather.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_queries.h"
#include "battle/shots/shot_spawn.h"
#include "effects/commands/eft_body_parts.h"
#include "effects/commands/eft_cmd_cells.h"
#include "effects/common/eft_rand.h"
#include "fighters/stage_collision.h"

namespace {

using eft_cmd::fighter_at;

constexpr uint32_t kTrajectoryDefined = 0x8;
constexpr uint32_t kChangeMask = 0x1F;  // the after-hits change's five parts
constexpr uint32_t kApplyChange = 6;    // 15's form that applies the queued change
constexpr int8_t kNone = -1;

// A parameter-table form: the words it takes after the form word and the entry words the
// first and second of them go to (-1: not written).
struct TableForm {
  uint8_t words;
  int8_t first, second;
};
constexpr TableForm kParamForms[] = {{1, 0, kNone},  {1, 3, kNone},  {1, 4, kNone},  {1, 5, kNone},     {1, 12, kNone},
                                     {2, kNone, kNone}, {2, 29, 30},  {2, 31, 33},    {2, 38, 39},      {2, kNone, kNone},
                                     {3, kNone, kNone}, {1, 58, kNone}, {0, 58, kNone}, {1, 40, kNone}};
// A kind-block form: the words it takes and the first entry word of each of its two runs.
struct KindForm {
  uint8_t words, first, run, second;
};
constexpr KindForm kKindForms[] = {{4, 0, 4, 0}, {3, 4, 3, 0}, {5, 4, 0, 0}, {1, 9, 1, 0},
                                   {4, 11, 4, 0}, {5, 11, 0, 0}, {6, 17, 3, 21}, {3, 1, 0, 0}};

ShotObject* shot_at(const uint32_t* cell) { return reinterpret_cast<ShotObject*>(EftAddress(*cell)); }

// The fighter's entry of a per-slot table, null for a null fighter or a slot outside 0-11.
template <typename T>
uint32_t* entry_of(T* table, const FighterObject* f) {
  if (f == nullptr || static_cast<uint32_t>(f->slot) >= kShotSlots) return nullptr;
  return reinterpret_cast<uint32_t*>(&table[f->slot]);
}

void write_params(uint32_t* e, uint32_t form, const uint32_t* w) {
  const TableForm& t = kParamForms[form];
  if (t.first != kNone) e[t.first] = t.words > 0 ? w[0] : 0;
  if (t.second != kNone) e[t.second] = w[1];
  if (form == 8) e[4] |= kTrajectoryDefined;
}

void write_kinds(uint32_t* e, uint32_t form, const uint32_t* w) {
  const KindForm& k = kKindForms[form];
  for (uint32_t i = 0; i < k.run; ++i) e[k.first + i] = w[i];
  for (uint32_t i = 0; k.second != 0 && i < k.run; ++i) e[k.second + i] = w[k.run + i];
  if (form == 2) {
    e[4] = w[0];
    e[5] = w[1] + static_cast<uint32_t>(EftRandInt(0, static_cast<int32_t>(w[2])));
    e[6] = w[3] + static_cast<uint32_t>(EftRandInt(0, static_cast<int32_t>(w[4])));
  } else if (form == 5) {
    EftSetFloat(&e[11], effect_rand(EftFloat(&w[0]), EftFloat(&w[1])));
    for (uint32_t i = 0; i < 3; ++i) e[12 + i] = w[2 + i];
  } else if (form == 7) {
    for (uint32_t i = 0; i < 3; ++i) EftSetFloat(&e[1 + i], EftFloat(&e[1 + i]) + EftFloat(&w[i]));
  }
}

// 27 and 28: form w0 of the fighter's entry in the parameter or kind-block table.
uint32_t* slot_table(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  const uint32_t form = *w;
  const uint32_t forms = sub == 27 ? sizeof kParamForms / sizeof *kParamForms : sizeof kKindForms / sizeof *kKindForms;
  if (form >= forms) return EftCmdMalformed(context, pc, caller, "unknown form of effect command 23");
  const FighterObject* f = fighter_at(a);
  if (sub == 27) {
    if (uint32_t* e = entry_of(ShotScratchParams, f)) write_params(e, form, w + 1);
    return w + 1 + kParamForms[form].words;
  }
  if (uint32_t* e = entry_of(ShotScratchKinds, f)) write_kinds(e, form, w + 1);
  return w + 1 + kKindForms[form].words;
}

// 2: form w0's words queued as the after-hits change's values, its mask bit set (form 0: the
// hit count it applies at, no bit). Hundredths are floats.
constexpr uint8_t kChangeWords[] = {1, 3, 5, 1, 3, 4};
uint32_t* queue_change(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  const uint32_t form = *w++;
  if (form >= sizeof kChangeWords) return EftCmdMalformed(context, pc, caller, "unknown form of effect command 23");
  ShotObject* shot = shot_at(a);
  if (shot == nullptr) return w + kChangeWords[form];
  uint32_t* v = shot->change_values;
  const auto hundredths = [&](int i) { return eft_cmd::float_word(EftFloat(&w[i]) * 0.01f); };
  switch (form) {
    case 0: shot->change_at = static_cast<int32_t>(w[0]); break;
    case 1: v[4] = w[0], v[5] = w[1], v[3] = w[2]; break;  // the set's three reactions
    case 2: v[7] = w[0], v[8] = w[1], v[9] = hundredths(2), v[10] = hundredths(3), v[11] = w[4]; break;
    case 3: v[6] = w[0]; break;
    case 4: v[0] = w[0], v[1] = w[1] | 4, v[2] = w[2]; break;  // the attack words, bit 0x4 kept on
    default:
      for (int i = 0; i < 4; ++i) v[12 + i] = hundredths(i);
  }
  if (form > 0) shot->change_flags |= 1u << (form - 1);
  return w + kChangeWords[form];
}

// 30: a stage-collision body of w0 parts for the shot, in the scene (1) or not (0).
uint32_t* stage_body(void* context, void* thread, uint32_t* pc, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  ShotObject* shot = shot_at(a);
  StageCollisionObject* body = shot != nullptr ? StgColAllocObject() : nullptr;
  bool joined = false;
  if (body != nullptr) {
    shot->stage_object = EftWordOf(body);
    joined = StgColAllocParts(body, static_cast<int32_t>(*w)) != 0;
    if (joined) StgColAddToScene(body);
  }
  EftCmdSetResults(thread, joined, caller);
  return w + 1;
}

// 0: the shot's definition fired again from its own records; 7 with w0 = 0: its deferred end;
// 15 form 6: its queued change applied now, the change's mask bits cleared (15's other forms
// name volume words this build's records do not hold: they stop the script).
uint32_t* shot_life(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  uint32_t* a = nullptr;
  uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
  if (sub == 15 && *w != kApplyChange) return EftCmdMalformed(context, pc, caller, "unknown form of effect command 23");
  ShotObject* s = shot_at(a);
  if (s == nullptr) return sub == 0 ? w : w + 1;
  if (sub == 0) {
    ShotSpawn(s, s->task, s->definition, &s->params, &s->kind_params, 0);
    return w;
  }
  if (sub == 7) {
    if (*w == 0) ShotExpireSoon(s);
  } else {
    ShotApplyHitChange(s);
    s->change_flags &= ~kChangeMask;
  }
  return w + 1;
}

}  // namespace

extern "C" uint32_t* EftCmdShot(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub == 0 || sub == 7 || sub == 15) return shot_life(context, thread, pc, sub, caller);
  if (sub == 2) return queue_change(context, thread, pc, caller);
  if (sub == 27 || sub == 28) return slot_table(context, thread, pc, sub, caller);
  if (sub == 30) return stage_body(context, thread, pc, caller);
  if (sub == 31) {
    uint32_t* a = nullptr;
    uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
    const ShotObject* shot = shot_at(a);
    if (auto* body = shot != nullptr ? reinterpret_cast<StageCollisionObject*>(EftAddress(shot->stage_object)) : nullptr) {
      body->flags = (body->flags & ~1u) | (*w != 0);
    }
    return w + 1;
  }
  if (sub == 1 || sub == 45) {
    uint32_t* a = nullptr;
    uint32_t* w = EftCmdOperand(context, thread, &a, pc, caller);
    if (sub == 1) {
      if (ShotObject* shot = shot_at(a)) shot->definition = nullptr;
      return w;
    }
    // 45: the fighter's shots with id w0.
    uint32_t n = 0;
    ChrForEachShot(fighter_at(a), [&](const ShotObject* shot) { n += shot->id == static_cast<int32_t>(*w); });
    EftCmdSetResults(thread, n, caller);
    return w + 1;
  }
  if (sub == 51) {
    // 51: the first shot of fighter A with id B ends on its next count.
    const eft_cmd::Instr in = eft_cmd::fetch(context, thread, pc, caller, 2);
    ShotEndById(fighter_at(in.cells[0]), static_cast<int32_t>(*in.cells[1]));
    return in.next;
  }
  if (sub != 39) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 23");
  // 39: 5 when the part nearest point B has its reference node, -1 when no part is found.
  const eft_cmd::Instr in = eft_cmd::fetch(context, thread, pc, caller, 2);
  const SdkVec3 point = eft_cmd::vector_at(in.cells[1]);
  const int32_t part = EftNearestBodyPart(fighter_at(in.cells[0]), &point);
  int32_t node = -1;
  const int32_t answer = part < 0 ? -1 : EftBodyPartNode(part, 0, &node, nullptr) == 0 ? 5 : node;
  EftCmdSetResults(thread, static_cast<uint32_t>(answer), caller);
  return in.next;
}
