// The script command groups for effects. Group 85 spawns them: by kind from inline words, hit
// effects at a fighter's nodes or at given points, emitters placed from parameter blocks in the
// script's data, and keeps the scripts' short effect id list;
// it also tests the kill request a script task received. Group 90 hands the whole instruction
// to the effect commands, as an effect script's opcode 90 does.
#include "battle/battle_state.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "effects/commands/eft_commands.h"
#include "effects/common/eft_rand.h"
#include "effects/hits/eft_hit_effect.h"
#include "effects/signals/eft_placed_blocks.h"
#include "effects/signals/eft_signals.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "render3d/model/model_instance.h"
#include "script/seq_commands.h"
#include "shared/hit_volume_set.h"

namespace {

// ---- The effect id list (85/2-4)

constexpr int kIdListWords = 12;
constexpr uint32_t kFreeId = 0xFFFFFFFFu;

uint32_t EffectIds[kIdListWords] = {kFreeId, kFreeId, kFreeId, kFreeId, kFreeId, kFreeId,
                                    kFreeId, kFreeId, kFreeId, kFreeId, kFreeId, kFreeId};

int id_index(uint32_t id) {
  for (int i = 0; i < kIdListWords; ++i) {
    if (EffectIds[i] == id) return i;
  }
  return -1;
}

uint32_t* id_add(const SeqCmd& cmd) {
  uint32_t* a;
  uint32_t* next = SeqOp1(cmd, &a);
  const int slot = id_index(kFreeId);
  if (slot >= 0) EffectIds[slot] = *a;
  return next;
}

uint32_t* id_has(const SeqCmd& cmd) {
  uint32_t* a;
  uint32_t* next = SeqOp1(cmd, &a);
  SeqSetResult(cmd.thread, id_index(*a) >= 0 ? 1 : 0);
  return next;
}

uint32_t* id_remove(const SeqCmd& cmd) {
  uint32_t* a;
  uint32_t* next = SeqOp1(cmd, &a);
  const int slot = id_index(*a);
  if (slot >= 0) EffectIds[slot] = kFreeId;
  return next;
}

// ---- Spawning by kind (85/0, 85/1)

FighterObject* fighter_at(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }
ModelInstance* model_at(const uint32_t* operand) { return reinterpret_cast<ModelInstance*>(*operand); }
ModelInstance* model_of(const FighterObject* fighter) {
  return fighter != nullptr ? reinterpret_cast<ModelInstance*>(fighter->model) : nullptr;
}

uint32_t* spawn_kind(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  const uint32_t head = *ops.next;
  const uint32_t* next = EftSpawnByKind(cmd.context, static_cast<int32_t>(head & 0xFFFF), head >> 16,
                                        SeqInt(ops.op[0]), fighter_at(ops.op[1]), model_at(ops.op[2]),
                                        ops.next + 1);
  if (next == nullptr) SeqFatal(cmd.context, cmd.pc, "effect kind variant past its table");
  return const_cast<uint32_t*>(next);
}

uint32_t* spawn_kind2(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const uint32_t head = *ops.next;
  const uint32_t* next = EftSignalReserved(head & 0xFFFF, head >> 16, ops.next + 1);
  if (next == nullptr) SeqFatal(cmd.context, cmd.pc, "second effect table entry past its table");
  return const_cast<uint32_t*>(next);
}

// ---- The kill request test (85/5)

constexpr int32_t kKillObeyedBelow = 1001;
constexpr int32_t kFighterOwnersBelow = 101;
constexpr int32_t kKillAnyCode = -1;
constexpr uint32_t kOwnerKeepsEffects = 0x1;

bool kill_addressed_to(int32_t owner_id) {
  const int32_t code = static_cast<int32_t>(GameSysWork.kill_code);
  if (code >= kKillObeyedBelow) return false;
  if (static_cast<int32_t>(GameSysWork.kill_target) != owner_id) return false;
  const auto* owner = static_cast<const FighterObject*>(GameSysWork.msg_owner);
  return owner_id < kFighterOwnersBelow || code == kKillAnyCode || owner == nullptr ||
         (owner->status[kFighterStatus552] & kOwnerKeepsEffects) == 0;
}

uint32_t* kill_check_jump(const SeqCmd& cmd) {
  uint32_t* a;
  uint32_t* next = SeqOp1(cmd, &a);
  if (kill_addressed_to(SeqInt(a))) return next + 1;
  return SeqCode(cmd, *next);
}

// ---- Tables of effect records (85/8, 85/9) and the system (85/10-12)

uint32_t* param_set(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t i = in.word(), j = in.word();
  const uint32_t* record = SeqAddress(*ops.op[0]);
  SeqAddress(record[i + 4])[j] = *ops.op[1];
  return in.at;
}

constexpr int kRecordTableWord = 108 / 4;

uint32_t* word_set(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t i = in.word();
  SeqAddress(SeqAddress(*ops.op[0])[kRecordTableWord])[i] = *ops.op[1];
  return in.at;
}

uint32_t* system_init(const SeqCmd& cmd) {
  EftSystemInit();
  return cmd.pc + 1;
}

uint32_t* system_term(const SeqCmd& cmd) {
  EftSystemTerm();
  return cmd.pc + 1;
}

// The work area of the last listener slot registered under the id, or 0.
uint32_t* model_slot(const SeqCmd& cmd) {
  uint32_t* a;
  uint32_t* next = SeqOp1(cmd, &a);
  uint32_t work = 0;
  for (const EftListenerSlot& slot : GameEffects.listeners) {
    if (slot.id == SeqInt(a)) work = SeqWordOf(slot.work);
  }
  SeqSetResult(cmd.thread, work);
  return next;
}

// ---- Hit effects (85/0x10)

constexpr float kHundredth = 0.01f;
constexpr int32_t kQuarterTurn = 0x4000;
constexpr int32_t kThreeQuarterTurn = 0xC000;
constexpr int kHitParamWord = 12;  // the three parameter words follow three zero words at 9

struct HitPlace {
  SdkVec3 point;
  SdkVec3 direction;
  uint32_t params[3];
  int32_t kind;
  bool placed;  // false: a node had no matrix, nothing is spawned
};

const SdkMat4* node_matrix(const FighterObject* fighter, int32_t node) {
  ModelInstance* model = model_of(fighter);
  return model != nullptr ? reinterpret_cast<const SdkMat4*>(MdlNodeMatrix3(model, node)) : nullptr;
}

// The unit vector of tilt t from straight down and heading h, turned by `turn`.
SdkVec3 direction_of(int32_t tilt, int32_t heading, const SdkMat4* turn) {
  SdkVec3 local, out;
  MathDirFromAngles(&local, kThreeQuarterTurn - heading, -(tilt + kQuarterTurn));
  MtxRotateVector(&out, turn, &local);
  return out;
}

SdkVec3 hundredths(SeqInline& in) {
  const SdkVec3 v = in.vec();
  return {v.x * kHundredth, v.y * kHundredth, v.z * kHundredth};
}

void params_of(HitPlace& hit, SeqInline& in) {
  for (uint32_t& word : hit.params) word = static_cast<uint32_t>(in.word());
}

// Forms 0 and 1: the point at a node, the direction turned by the same or a second node.
void at_nodes(HitPlace& hit, const FighterObject* fighter, SeqInline& in, bool second_node) {
  const SdkMat4* at = node_matrix(fighter, in.word());
  const SdkVec3 offset = hundredths(in);
  const SdkMat4* turn = second_node ? node_matrix(fighter, in.word()) : at;
  const int32_t tilt = in.word(), heading = in.word();
  if (second_node) {
    params_of(hit, in);
  } else {
    hit.params[0] = 2;
  }
  hit.kind = in.word();
  hit.placed = at != nullptr && turn != nullptr;
  if (!hit.placed) return;
  MtxTransformPoint(&hit.point, at, &offset);
  hit.direction = direction_of(tilt, heading, turn);
}

// Form 3: a jittered point and random angles from four ranges.
void at_random(HitPlace& hit, const FighterObject* fighter, SeqInline& in) {
  const SdkMat4* at = node_matrix(fighter, in.word());
  SdkVec3 offset = hundredths(in);
  const SdkVec3 jitter = in.vec();
  const SdkMat4* turn = node_matrix(fighter, in.word());
  int32_t ranges[8];
  for (int32_t& word : ranges) word = in.word();
  params_of(hit, in);
  hit.kind = in.word();
  hit.placed = at != nullptr && turn != nullptr;
  if (!hit.placed) return;
  offset.x += effect_rand(-jitter.x, jitter.x) * kHundredth;
  offset.y += effect_rand(-jitter.y, jitter.y) * kHundredth;
  offset.z += effect_rand(-jitter.z, jitter.z) * kHundredth;
  MtxTransformPoint(&hit.point, at, &offset);
  const int32_t tilt = EftRandHalfTurnStep(ranges[0], ranges[1]) + EftRandFineAngle(ranges[2], ranges[3]);
  const int32_t heading = EftRandCompassAngle(ranges[4], ranges[5]) + EftRandFineAngle(ranges[6], ranges[7]);
  hit.direction = direction_of(tilt, heading, turn);
}

// Form 2: two matrices named by operands, then nine words.
uint32_t* at_matrices(const SeqCmd& cmd, HitPlace& hit, uint32_t* at) {
  uint32_t *c, *d;
  at = SeqOpNext(cmd, &c, at);
  at = SeqOpNext(cmd, &d, at);
  SeqInline in{at};
  const SdkVec3 offset = hundredths(in);
  const int32_t tilt = in.word(), heading = in.word();
  params_of(hit, in);
  hit.kind = in.word();
  const auto* point_matrix = reinterpret_cast<const SdkMat4*>(*c);
  const auto* turn = reinterpret_cast<const SdkMat4*>(*d);
  hit.placed = point_matrix != nullptr && turn != nullptr;
  if (hit.placed) {
    MtxTransformPoint(&hit.point, point_matrix, &offset);
    hit.direction = direction_of(tilt, heading, turn);
  }
  return in.at;
}

// Form 4: the point and direction as the operands hold them.
uint32_t* at_vectors(const SeqCmd& cmd, HitPlace& hit, uint32_t* at) {
  uint32_t *c, *d;
  at = SeqOpNext(cmd, &c, at);
  at = SeqOpNext(cmd, &d, at);
  SeqInline in{at};
  params_of(hit, in);
  hit.kind = in.word();
  hit.point = *SeqVecAt(c);
  hit.direction = *SeqVecAt(d);
  hit.placed = true;
  return in.at;
}

uint32_t* hit_spawn(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* attacker = fighter_at(ops.op[0]);
  FighterObject* fighter = fighter_at(ops.op[1]);
  HitPlace hit{};
  SeqInline in{ops.next + 1};
  uint32_t* next;
  switch (*ops.next) {
    case 0: at_nodes(hit, fighter, in, false); next = in.at; break;
    case 1: at_nodes(hit, fighter, in, true); next = in.at; break;
    case 2: next = at_matrices(cmd, hit, ops.next + 1); break;
    case 3: at_random(hit, fighter, in); next = in.at; break;
    case 4: next = at_vectors(cmd, hit, ops.next + 1); break;
    default: SeqFatal(cmd.context, cmd.pc, "unknown hit effect form");
  }
  if (!hit.placed) return next;
  HitVolumeSet record{};
  auto* words = reinterpret_cast<uint32_t*>(&record);
  for (int i = 0; i < 3; ++i) words[kHitParamWord + i] = hit.params[i];
  EftSpawnHitEffect(attacker, fighter, &hit.point, &hit.direction, &record, hit.kind, -1, nullptr);
  return next;
}

// ---- Emitters placed from parameter blocks (85/0x11, 85/0x12)

// Fighter A, model B and message C, then the flags, the code and one data word per block.
uint32_t* placed(const SeqCmd& cmd, bool two_blocks) {
  const SeqOperands<3> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t flags = static_cast<uint32_t>(in.word());
  const int32_t code = in.word();
  const uint32_t* block = SeqCodeUnrounded(cmd, static_cast<uint32_t>(in.word()));
  const uint32_t* points = two_blocks ? SeqCodeUnrounded(cmd, static_cast<uint32_t>(in.word())) : nullptr;
  EftSignalPlacedBlocks(fighter_at(ops.op[0]), model_at(ops.op[1]), flags, code, block, points, *ops.op[2]);
  return in.at;
}

uint32_t* emitter_spawn(const SeqCmd& cmd) { return placed(cmd, false); }
uint32_t* emitter_spawn2(const SeqCmd& cmd) { return placed(cmd, true); }

// Sub-commands that take their operands and do nothing.
uint32_t* probe2(const SeqCmd& cmd) { return SeqOperands<2>(cmd).next; }
uint32_t* probe1(const SeqCmd& cmd) { return SeqOperands<1>(cmd).next; }

constexpr SeqSubRow kSpawnRows[] = {
    {0, 0, spawn_kind},          {1, 0, spawn_kind2},          {2, 0, id_add},        {3, 0, id_has},
    {4, 0, id_remove},           {5, 0, kill_check_jump},      {8, 0, param_set},     {9, 0, word_set},
    {10, 0, system_init},        {11, 0, system_term},         {12, 0, model_slot},   {0x10, 0, hit_spawn},
    {0x11, 0, emitter_spawn},    {0x12, 0, emitter_spawn2},    {0x14, 0, probe2},     {0x15, 0, probe2},
    {0x16, 0, probe1},
};
constexpr SeqSubTable kSpawnTable = SeqSubTableOf(kSpawnRows);

}  // namespace

extern "C" uint32_t* SeqGroupEffectSpawns(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kSpawnTable, context, thread, pc);
}

extern "C" uint32_t* SeqGroupEffectCommands(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return EftCmdDispatch(context, thread, pc, 0);
}
