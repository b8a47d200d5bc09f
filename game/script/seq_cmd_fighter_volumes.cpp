// Groups 75 and 76: a fighter's attack timing. The attack windows of its two volume sets,
// capsules and spheres on bones, the two extra volume lists, the attack's parameters (the
// reaction records, the knock-back direction and factors, the hit kinds), the tag switch;
// and group 76's one command, which clears an object's dash words.
#include "battle/extra_volumes.h"
#include "battle/tag_reset.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "fighters/hit_set.h"
#include "fighters/obj_pair_words.h"
#include "network/adhoc_link.h"
#include "render3d/model/model_instance.h"
#include "render3d/motion/motion_player.h"
#include "script/seq_commands.h"
#include "shared/hit_volume_set.h"

namespace {

// Carries out the script commands that set up and time a fighter's hit volumes. SeqRunSub takes a
// row of the table, and the row's arg lets one handler serve several sub numbers. A handler reads
// its operands through SeqOperands, then any inline words through SeqInline, changes the fighter
// and returns the address behind the words it consumed. Most of the state lives in the fighter's
// attack_set, where later commands can depend on what earlier ones stored. Capsules and spheres
// share on_bone, which turns operands into a bone matrix and a scaled offset.
constexpr float kScale = 0.01f;  // script distances are hundredths
// Applied to capsules alone; add_sphere keeps the script's size whatever the link kind.
constexpr float kManyPeersSize = 1.35f;
constexpr int32_t kManyPeersLink = 2;
constexpr uint32_t kMirrored = 0x4;  // the motion player's flags
constexpr int32_t kQuarterTurn = 0x4000;
// Bounds the index into both effects and effect_variants, so indices 0 to 3 pass.
constexpr int32_t kKindPairs = 4;
// These three work together in hit_kind_pair: a start_sound of 0x1009 becomes 0x100A once a pair
// with the variant 0x1008 is stored.
constexpr int32_t kKindBefore = 0x1009, kKindAfter = 0x100A, kKindTurns = 0x1008;
// Passed as the count for both attack_spheres and attack_points, so it must not exceed the length
// of either array.
constexpr int32_t kAttackSpheres = 12;

// Takes the operand's word directly as the object's address. The handlers that edit volumes go
// through SeqObject instead, which also gets the command.
FighterObject* fighter_of(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }

const MotionPlayer* motion_of(const FighterObject* f) {
  return reinterpret_cast<const MotionPlayer*>(f->side_record);
}
// A fighter without a motion player counts as not mirrored, so callers need no null test of their
// own.
bool mirrored(const FighterObject* f) {
  const MotionPlayer* motion = motion_of(f);
  return motion != nullptr && (motion->flags & kMirrored) != 0;
}

uint32_t* attack_reset(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  HitSetReset(&SeqObject<FighterObject>(cmd, ops.op[0])->attack_set);
  return ops.next;
}

// When the window opens: at the action frame, at 0, or at the motion's time.
enum WindowClock : uint8_t { kActionFrame, kAtZero, kMotionTime, kSecondSet };
// Operands 1 and 2 are the window's two frame values and operand 3 is a switch reduced to 0 or 1.
// The row's arg picks both the clock and the volume set.
uint32_t* attack_window(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  // Stays 0 for kAtZero, which matches neither of the tests below.
  float now = 0.0f;
  // motion_frame carries eight fraction bits: 0x180 is 384, and 384 / 256 gives frame 1.5.
  if (cmd.arg == kActionFrame || cmd.arg == kSecondSet) now = static_cast<float>(f->motion_frame) / 256.0f;
  if (cmd.arg == kMotionTime) {
    const MotionPlayer* motion = motion_of(f);
    // Without a motion there is no time to start from; the command ends before it touches the
    // window or the owner, and the script goes on behind it.
    if (motion == nullptr) return ops.next;
    // The motion counts in seconds, while the window is measured in frames.
    now = static_cast<float>(frames_from_seconds(motion->time));
  }
  // kSecondSet shares its clock with kActionFrame and differs just in the set it opens.
  HitVolumeSet* set = cmd.arg == kSecondSet ? &f->second_set : &f->attack_set;
  // The operand words are converted as whole numbers, not read as float bits: the word 12 becomes
  // 12.0.
  HitSetStartWindow(set, f->action, *ops.op[3] != 0 ? 1 : 0, now, static_cast<float>(*ops.op[1]),
                    static_cast<float>(*ops.op[2]));
  HitSetSetOwner(set, f);
  return ops.next;
}

// The bone's matrix and the offset in hundredths, z mirrored with the motion.
struct OnBone {
  // Points at the matrix MdlNodeMatrix3 returned; no copy is made here.
  const SdkMat4* matrix;
  // Already scaled by kScale and mirrored, ready to be handed to the set.
  SdkVec3 offset;
  // Still the script's full width in hundredths. The callers scale it and halve it to get a
  // radius.
  float size;
};
// Operand 1 is the bone, 2 to 4 the offset and 5 the size, so both volume commands must keep this
// operand order.
OnBone on_bone(const SeqCmd& cmd, FighterObject* f, const SeqOperands<6>& ops) {
  // Tested before the word is cast to a model and used for the matrix lookup.
  if (f->model == 0) SeqFatal(cmd.context, cmd.pc, "fighter without a model");
  const auto* matrix = reinterpret_cast<const SdkMat4*>(
      MdlNodeMatrix3(reinterpret_cast<ModelInstance*>(f->model), SeqInt(ops.op[1])));
  SdkVec3 offset = {SeqFloat(ops.op[2]) * kScale, SeqFloat(ops.op[3]) * kScale, SeqFloat(ops.op[4]) * kScale};
  // An offset operand of 50 gives 0.5, or -0.5 while the motion is mirrored.
  if (mirrored(f)) offset.z = -offset.z;
  return {matrix, offset, SeqFloat(ops.op[5])};
}
uint32_t* add_capsule(const SeqCmd& cmd) {
  const SeqOperands<6> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  OnBone b = on_bone(cmd, f, ops);
  // Changes the local copy, so just this capsule grows. A size of 100 becomes 135, and its radius
  // 0.01 * 135 / 2 = 0.675 instead of 0.5.
  if (AdhocGetLinkKind() == kManyPeersLink) b.size *= kManyPeersSize;
  // The first end is a world point, which the frame step moves.
  HitSetAddCapsule(&f->attack_set, nullptr, &b.offset, b.matrix, &b.offset, kScale * b.size / 2.0f);
  return ops.next;
}
// Takes the same operands as add_capsule, but needs a single bone point: a size of 80 gives the
// radius 0.4.
uint32_t* add_sphere(const SeqCmd& cmd) {
  const SeqOperands<6> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const OnBone b = on_bone(cmd, f, ops);
  HitSetAddSphere(&f->attack_set, b.matrix, &b.offset, kScale * b.size / 2.0f);
  return ops.next;
}

// The set is given addresses inside the fighter, its time step and its sphere and point arrays,
// rather than storage of its own.
uint32_t* init_spheres(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  HitSetInitSpheres(&f->attack_set, kHitTargetFighter, f->slot, &f->time_step, f->attack_spheres,
                    reinterpret_cast<SdkVec3*>(f->attack_points), kAttackSpheres);
  return ops.next;
}

// A operand and `arg` inline words that change nothing.
uint32_t* skip_words(const SeqCmd& cmd) { return SeqOperands<1>(cmd).next + cmd.arg; }

uint32_t* hit_kind_pair(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // Declarators in one declaration are initialized from left to right, so the three words are
  // taken in script order. As arguments of one call their order would not be fixed.
  const int32_t i = in.word(), v = in.word(), w = in.word();
  HitVolumeSet& set = SeqObject<FighterObject>(cmd, ops.op[0])->attack_set;
  // Must come before the two stores below, which index fixed arrays with a number from the script.
  if (i < 0 || i >= kKindPairs) SeqFatal(cmd.context, cmd.pc, "hit kind pair outside the four");
  set.effects[i] = v;
  set.effect_variants[i] = w;
  // Depends on the order of commands: the swap happens if hit_kind has already stored 0x1009. A
  // hit_kind that runs later overwrites the result.
  if (set.start_sound == kKindBefore && w == kKindTurns) set.start_sound = kKindAfter;
  return in.at;
}
// Stores the word as it stands; the exchange of 0x1009 for 0x100A is made in hit_kind_pair alone.
uint32_t* hit_kind(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  SeqObject<FighterObject>(cmd, ops.op[0])->attack_set.start_sound = in.word();
  return in.at;
}

// Builds a unit vector from a pitch a and a heading b, where 0x4000 is a quarter turn. With a =
// 0x4000 and b = 0, level is 1 and the vector is (0, 0, 1); with a = 0 level is 0 and it points
// along negative y.
uint32_t* knock_direction(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t a = in.word(), b = in.word();
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  float* d = f->attack_set.knockback_dir;
  // The length left for x and z once y has its share; multiplying both by it keeps the whole
  // vector at length 1.
  const float level = MathCos16(a - kQuarterTurn);
  d[0] = MathCos16(b + kQuarterTurn) * level;
  d[1] = MathSin16(a - kQuarterTurn);
  d[2] = MathSin16(b + kQuarterTurn) * level;
  // The direction is mirrored in x, whereas on_bone mirrors a bone's offset in z.
  if (mirrored(f)) d[0] = -d[0];
  return in.at;
}

// A reaction record: kind, value, then three floats.
void set_record(uint32_t* record, uint32_t kind, uint32_t value, float x, float y, float z) {
  record[0] = kind;
  record[1] = value;
  const float xyz[3] = {x, y, z};
  // Copies the floats' bits into the word array; an assignment would convert 1.5 to the integer 1.
  memcpy(record + 2, xyz, sizeof xyz);
}
// kSecondRecord writes trajectory_alt and leaves trajectory as it was, so a script can set both
// and then replace the second.
enum Records : uint8_t { kBothRecords, kSecondRecord };
uint32_t* reactions(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t kind = static_cast<uint32_t>(in.word()), value = static_cast<uint32_t>(in.word());
  const float x = static_cast<float>(in.word()) * kScale, y = static_cast<float>(in.word()) * kScale;
  // Unlike x and y, this word is used unscaled: 150 gives 150.0 here, but 1.5 for the other two.
  const float z = static_cast<float>(static_cast<uint32_t>(in.word()));
  HitVolumeSet& set = SeqObject<FighterObject>(cmd, ops.op[0])->attack_set;
  if (cmd.arg == kBothRecords) set_record(set.trajectory, kind, value, x, y, z);
  set_record(set.trajectory_alt, kind, value, x, y, z);
  return in.at;
}
// The same two records from operands instead of inline words, with all three floats scaled by
// kScale.
uint32_t* reactions_from_operands(const SeqCmd& cmd) {
  const SeqOperands<6> ops(cmd);
  HitVolumeSet& set = SeqObject<FighterObject>(cmd, ops.op[0])->attack_set;
  const float x = SeqFloat(ops.op[3]) * kScale, y = SeqFloat(ops.op[4]) * kScale, z = SeqFloat(ops.op[5]) * kScale;
  set_record(set.trajectory, *ops.op[1], *ops.op[2], x, y, z);
  set_record(set.trajectory_alt, *ops.op[1], *ops.op[2], x, y, z);
  return ops.next;
}

// Inline floats in hundredths to consecutive factor words, by the row's group of factors.
enum Factors : uint8_t { kFactors5, kFactorsC, kFactorsA, kFactorsB };
// The array returned must hold at least two floats, because factors copies two into it. kFactorsB
// lands in the default case, and kFactors5 is handled by the caller.
float* pair_of(HitVolumeSet& set, uint32_t group) {
  switch (group) {
    case kFactorsC: return set.launch;
    case kFactorsA: return set.knockback;
    default: return set.guard_push;
  }
}
uint32_t* factors(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // Also decides how far the script advances, so it must match the number of words behind the
  // operand.
  const int32_t count = cmd.arg == kFactors5 ? 5 : 2;
  float values[5];
  for (int32_t i = 0; i < count; ++i) values[i] = in.real() * kScale;
  HitVolumeSet& set = SeqObject<FighterObject>(cmd, ops.op[0])->attack_set;
  if (cmd.arg != kFactors5) {
    memcpy(pair_of(set, cmd.arg), values, 2 * sizeof(float));
    return in.at;
  }
  // The five run on into the word behind the four reaction parameters.
  memcpy(set.reaction_params, values, sizeof set.reaction_params);
  set.value_152 = values[4];
  return in.at;
}

// One word packs two signed halves. From 0xFFF00020 the low half gives a launch_angle of 32 and
// the high half -16, which is stored as 16, or as -16 when mirrored.
uint32_t* side_values(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t word = static_cast<uint32_t>(in.word());
  auto* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  f->attack_set.launch_angle = static_cast<int16_t>(word & 0xFFFF);
  // Widened to 32 bits before the sign change, so that -32768 can become 32768.
  int32_t high = static_cast<int16_t>(word >> 16);
  if (!mirrored(f)) high = -high;
  memcpy(f->attack_set.kept_244, &high, sizeof high);
  return in.at;
}

enum List : uint8_t { kListA, kListB };
// The inline words are the flags, the three offsets and the size, followed by one skipped word;
// lists A and B share this layout.
uint32_t* list_add(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t flags = static_cast<uint32_t>(in.word());
  const float x = static_cast<float>(in.word()) * kScale, y = static_cast<float>(in.word()) * kScale;
  const float z = static_cast<float>(in.word()) * kScale, size = static_cast<float>(in.word()) * kScale;
  // It still has to be stepped over, or the next command would be read from it.
  ++in.at;  // a word the lists do not read
  const SdkVec3 offset = {x, y, z};
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const int32_t joint = SeqInt(ops.op[1]);
  const int32_t added = cmd.arg == kListA ? VolAddSphereA(f, joint, &offset, flags, size)
                                          : VolAddSphereB(f, joint, &offset, flags, size);
  // Hands the script whatever the list returned for the new sphere.
  SeqSetResult(cmd.thread, static_cast<uint32_t>(added));
  return in.at;
}

using ListOp = void (*)(FighterObject*);
// Indexed by the row's arg, so the order is fixed: 0 to 3 act on list A for subs 21 to 24, and 4
// to 7 on list B for subs 31 to 34.
constexpr ListOp kListOps[] = {VolDeactivateAllA, VolSetHitAllA, VolClearHitAllA, VolDropMarkedA,
                               VolDeactivateAllB, VolSetHitAllB, VolClearHitAllB, VolDropMarkedB};
uint32_t* list_op(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kListOps[cmd.arg](SeqObject<FighterObject>(cmd, ops.op[0]));
  return ops.next;
}

// Just the first operand is used, but both are read so that the returned address lies behind the
// second.
uint32_t* tag_switch(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ChrTagReset(fighter_of(ops.op[0]));
  return ops.next;
}

// Each row holds the sub number, the arg and the handler. For skip_words the arg is a length: sub
// 36 passes over its operand and eight more words, and a wrong count would make the script run
// into data.
constexpr SeqSubRow kRows[] = {
    {0, 0, attack_reset},           {1, kActionFrame, attack_window}, {2, kAtZero, attack_window},
    {3, kMotionTime, attack_window}, {4, 0, add_capsule},            {5, 0, skip_words},
    {6, 0, hit_kind_pair},          {7, 0, hit_kind},                {8, 0, knock_direction},
    {9, kBothRecords, reactions},   {10, kSecondRecord, reactions},  {11, kFactors5, factors},
    {12, kFactorsC, factors},       {13, kFactorsA, factors},        {14, kFactorsB, factors},
    {15, 0, reactions_from_operands}, {16, 0, side_values},          {17, kSecondSet, attack_window},
    {18, 0, add_sphere},            {19, 0, init_spheres},           {20, kListA, list_add},
    {21, 0, list_op},               {22, 1, list_op},                {23, 2, list_op},
    {24, 3, list_op},               {30, kListB, list_add},          {31, 4, list_op},
    {32, 5, list_op},               {33, 6, list_op},                {34, 7, list_op},
    {35, 0, skip_words},            {36, 8, skip_words},             {37, 5, skip_words},
    {38, 3, skip_words},            {39, 2, skip_words},             {100, 0, tag_switch},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

uint32_t* clear_object_pair(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  ObjClearPair(fighter_of(ops.op[0]));
  return ops.next;
}
// A table of its own, because sub 0 of this group is a different command from sub 0 above.
constexpr SeqSubRow kObjectRows[] = {{0, 0, clear_object_pair}};
constexpr SeqSubTable kObjectTable = SeqSubTableOf(kObjectRows);

}  // namespace

extern "C" uint32_t* SeqGroupFighterVolumes(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}

extern "C" uint32_t* SeqGroupObjectPair(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kObjectTable, context, thread, pc);
}
