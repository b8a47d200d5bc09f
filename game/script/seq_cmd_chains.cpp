// Groups 110-116: the fighters' secondary motion from the battle and fighter scripts. 110
// starts, steps and ends the system; 111 hands single nodes between the animation and the
// extra-joint driver and sets the driver's two distances; 112 makes and frees chain owners,
// switches chains and writes chain and joint fields; 113 makes and tunes look-at
// controllers; 115 is a placeholder and 116 has no command. The selector byte (byte 2,
// signed) names the chain (112) or the look-at slot (113).
#include "render3d/model/model_instance.h"
#include "script/seq_commands.h"
#include "secondary_motion/chain_owner.h"
#include "secondary_motion/chain_record_list.h"
#include "secondary_motion/chain_system.h"
#include "secondary_motion/joint_driver.h"
#include "secondary_motion/look_at.h"

namespace {

// An operand word holds the object's address itself, so these casts make no check. Handlers must
// know which kind of object their command takes.
FighterObject* fighter_of(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }
ChainOwner* owner_of(const uint32_t* operand) { return reinterpret_cast<ChainOwner*>(*operand); }
// A null fighter gives a null model instead of being read.
ModelInstance* model_of(const FighterObject* f) { return f != nullptr ? reinterpret_cast<ModelInstance*>(f->model) : nullptr; }

// ---- Group 110: the system

using SystemOp = void (*)();
// Indexed by the arg in kSystemRows, so the order here and the args there must change together: 0
// initialises, 1 updates, 2 ends.
constexpr SystemOp kSystemOps[] = {ChainSystemInit, ChainUpdateAll, ChainSystemTerm};
uint32_t* system_op(const SeqCmd& cmd) {
  kSystemOps[cmd.arg]();
  return cmd.pc + 1;
}
constexpr SeqSubRow kSystemRows[] = {{0, 0, system_op}, {1, 1, system_op}, {2, 2, system_op}};
constexpr SeqSubTable kSystemTable = SeqSubTableOf(kSystemRows);

// ---- Group 111: nodes

uint32_t* driver_flag(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // The operand is the model itself, while driver_range and driver_node in the same group take a
  // fighter.
  auto* model = reinterpret_cast<ModelInstance*>(*ops.op[0]);
  cmd.arg == 0 ? JointDriverDisable(model) : JointDriverEnable(model);
  return ops.next;
}

// Selector non-zero: the far distance, zero: the near one.
uint32_t* driver_range(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const float distance = in.real();
  // The selector is reduced to 0 or 1 first. It is signed, so a byte of 0xFF arrives as -1 and
  // also means the far distance.
  JointDriverSetRange(model_of(fighter_of(ops.op[0])), SeqByte2(cmd.pc) != 0 ? 1 : 0, distance);
  return in.at;
}

// Decodes one operand for its length and does nothing with it. It also serves as the single
// command of group 115.
uint32_t* operand_only(const SeqCmd& cmd) { return SeqOperands<1>(cmd).next; }

// With arg 0 the node goes to the animation, with arg 1 the driver holds it. The node number is an
// inline word, so it is fixed in the script.
uint32_t* driver_node(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t node = in.word();
  (cmd.arg == 0 ? JointDriverNodeAnimate : JointDriverNodeHold)(fighter_of(ops.op[0]), node);
  return in.at;
}

constexpr SeqSubRow kNodeRows[] = {
    {0, 0, driver_flag}, {1, 1, driver_flag}, {2, 0, driver_range},
    {3, 0, operand_only}, {4, 0, driver_node}, {5, 1, driver_node},
};
constexpr SeqSubTable kNodeTable = SeqSubTableOf(kNodeRows);

// ---- Group 112: chains

// Chain c of the owner, null for a null owner or c outside 0-15.
Chain* chain_of(const ChainOwner* owner, int32_t c) {
  // The selector is signed, so a byte of 0xFF becomes -1 and is refused here. The pointer returned
  // leads into the owner's own array, so a write through it changes the live chain.
  if (owner == nullptr || owner->chains == nullptr || c < 0 || c >= kChainsPerFighter) return nullptr;
  return &owner->chains[c];
}
ChainJoint* joint_of(Chain* chain, int32_t j) {
  // A null chain passes through as null, which lets callers nest this around chain_of and test
  // just the final pointer. The upper limit is the chain's own joint count, so with 5 joints the
  // valid numbers are 0 to 4.
  if (chain == nullptr || chain->joints == nullptr || j < 0 || j >= chain->jointCount) return nullptr;
  return &chain->joints[j];
}

using FighterWord = uint32_t (*)(FighterObject*);
// Entry 0 returns the new owner's address, which the script must keep for the commands that take
// an owner. Entry 1 reduces the refresh's answer to 0 or 1.
constexpr FighterWord kOwnerWords[] = {
    [](FighterObject* f) { return SeqWordOf(ChainOwnerCreate(f)); },
    [](FighterObject* f) { return static_cast<uint32_t>(ChainOwnerRefresh(f) != 0 ? 1 : 0); },
};
uint32_t* owner_word(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, kOwnerWords[cmd.arg](fighter_of(ops.op[0])));
  return ops.next;
}

using FighterOp = void (*)(FighterObject*);
constexpr FighterOp kAllChainOps[] = {ChainAllOn, ChainAllOff};
// Acts on the whole fighter, so the selector byte is not read.
uint32_t* all_chains(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  kAllChainOps[cmd.arg](fighter_of(ops.op[0]));
  return ops.next;
}

// Takes the fighter, unlike the commands below that write chain and joint fields, which take the
// owner. Arg 0 switches the chain off and arg 1 switches it on.
uint32_t* switch_chain(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  (cmd.arg == 0 ? ChainOff : ChainOn)(fighter_of(ops.op[0]), SeqByte2(cmd.pc));
  return ops.next;
}

// The operand is the owner address that command 0 returned, not the fighter. The script must not
// use that address again afterwards.
uint32_t* owner_free(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  ChainOwnerDestroy(owner_of(ops.op[0]));
  return ops.next;
}

uint32_t* chain_value(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // The inline value is read before the chain is looked up, so the pc moves past it even when
  // there is no such chain. The other field writers keep to the same rule.
  const float value = in.real();
  Chain* chain = chain_of(owner_of(ops.op[0]), SeqByte2(cmd.pc));
  if (chain != nullptr) chain->scriptValue = value;
  return in.at;
}

uint32_t* chain_params(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  Chain* chain = chain_of(owner_of(ops.op[0]), SeqByte2(cmd.pc));
  // Replaces the whole parameter block with the words that follow the operand, bit for bit. The pc
  // moves on by eight words whether or not the copy took place.
  if (chain != nullptr) memcpy(chain->params, ops.next, sizeof chain->params);
  return ops.next + 8;
}

uint32_t* chain_param(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // Made unsigned so that one comparison with 8 covers both ends: an index of -1 becomes
  // 4294967295 and is refused.
  const uint32_t i = static_cast<uint32_t>(in.word());
  const float value = in.real();
  Chain* chain = chain_of(owner_of(ops.op[0]), SeqByte2(cmd.pc));
  if (chain != nullptr && i < 8) chain->params[i] = value;
  return in.at;
}

uint32_t* joint_radius(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t j = in.word();
  const float radius = in.real();
  // The selector names the chain and the first inline word names the joint.
  ChainJoint* joint = joint_of(chain_of(owner_of(ops.op[0]), SeqByte2(cmd.pc)), j);
  if (joint != nullptr) joint->radius = radius;
  return in.at;
}

// Selector 0 sets the bits, 1 clears them, any other does nothing.
uint32_t* joint_flags(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  // The chain is an inline word here because the selector byte already says whether to set or
  // clear. The words come in the order chain, joint, bits.
  const int32_t c = in.word(), j = in.word();
  const uint32_t bits = static_cast<uint32_t>(in.word());
  ChainJoint* joint = joint_of(chain_of(owner_of(ops.op[0]), c), j);
  const int32_t selector = SeqByte2(cmd.pc);
  if (joint != nullptr && selector == 0) joint->flags |= bits;
  // Only the given bits change: clearing 0x4 in flags of 0x5 leaves 0x1.
  if (joint != nullptr && selector == 1) joint->flags &= ~bits;
  return in.at;
}

using ListOp = void (*)();
constexpr ListOp kListOps[] = {ChainRecordListClear, ChainRecordListFree};
// These two act on the one shared record list, so they take no operands and are one word long.
uint32_t* record_list(const SeqCmd& cmd) {
  kListOps[cmd.arg]();
  return cmd.pc + 1;
}

// B: the records' offset in the script's package; the count's records must lie in user memory.
uint32_t* record_list_build(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const int32_t count = SeqInt(ops.op[0]);
  const uint8_t* records = PkgDataPtr(cmd.context, *ops.op[1]);
  // The sign is tested before the cast. A count of -1 would otherwise become a huge unsigned size;
  // as written, zero and negative counts give 0 bytes.
  const uint32_t bytes = count > 0 ? static_cast<uint32_t>(count) * kChainRecordBytes : 0;
  // The check must come before the build, which reads the records.
  SeqCheckBytes(cmd, SeqWordOf(records), bytes);
  ChainRecordListBuild(count, records, bytes);
  return ops.next;
}

uint32_t* no_effect(const SeqCmd& cmd) { return cmd.pc + 1; }

// The arg selects the entry in the handler's own function array, which is why commands 0 and 7
// share owner_word. Commands 103 and 104 go to SeqStops, while 105 is accepted and skipped.
constexpr SeqSubRow kChainRows[] = {
    {0, 0, owner_word},     {1, 0, switch_chain},        {2, 1, switch_chain}, {3, 0, chain_value},
    {4, 0, chain_params},   {5, 0, chain_param},         {6, 0, owner_free},   {7, 1, owner_word},
    {8, 0, joint_radius},   {9, 0, all_chains},          {10, 1, all_chains},  {11, 0, joint_flags},
    {100, 0, record_list},  {101, 1, record_list},       {102, 0, record_list_build},
    {103, 0, SeqStops},     {104, 0, SeqStops},          {105, 0, no_effect},
};
constexpr SeqSubTable kChainTable = SeqSubTableOf(kChainRows);

// ---- Group 113: look-at controllers

// The controller in the fighter's slot s, null for a null fighter, s outside 0-3 or an
// empty slot.
LookAtCtl* slot_controller(const FighterObject* f, int32_t s) {
  if (f == nullptr || s < 0 || s >= kLookAtSlots) return nullptr;
  return reinterpret_cast<LookAtCtl*>(f->look_at[s]);
}

// The creation stores into slot s without a test of its own: a null fighter or another slot
// stops the game.
uint32_t* lookat_new(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t bytes = static_cast<uint32_t>(in.word());
  // Only the low byte counts, so 300 frames would become 44.
  const uint32_t frames = static_cast<uint32_t>(in.word()) & 0xFF;
  const float gain = in.real();
  FighterObject* f = fighter_of(ops.op[0]);
  const int32_t s = SeqByte2(cmd.pc);
  if (f == nullptr) SeqFatal(cmd.context, cmd.pc, "look-at controller for a null fighter");
  if (s < 0 || s >= kLookAtSlots) SeqFatal(cmd.context, cmd.pc, "look-at slot outside 0-3");
  // Four settings are packed in one word, lowest byte first: 0x04030201 passes 1, 2, 3 and 4. The
  // result is the controller's address, which lookat_free takes later.
  SeqSetResult(cmd.thread, SeqWordOf(LookAtCtlCreate(f, s, bytes & 0xFF, (bytes >> 8) & 0xFF, (bytes >> 16) & 0xFF,
                                                      bytes >> 24, static_cast<int32_t>(frames), gain)));
  return in.at;
}

uint32_t* lookat_state(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const LookAtCtl* c = slot_controller(fighter_of(ops.op[0]), SeqByte2(cmd.pc));
  // A result of 0 can mean an empty slot as well as a controller with nothing in `tracked`.
  SeqSetResult(cmd.thread, c != nullptr ? SeqWordOf(c->tracked) : 0);
  return ops.next;
}

// The settings a slot's controller takes from the inline words, which `in` reads.
using Setting = void (*)(LookAtCtl*, FighterObject*, int32_t, SeqInline&);
// Sets both limits of one axis, the lower one first. Axis 1 with -30 and 45 writes the y of the
// lower and of the upper limits. The axis is unsigned, so a negative one fails the test against 2
// as well.
void limit(LookAtCtl* c, FighterObject*, int32_t, SeqInline& in) {
  const uint32_t axis = static_cast<uint32_t>(in.word());
  const float value = in.real(), bound = in.real();
  if (c == nullptr || axis > 2) return;
  (&c->lowerLimits.x)[axis] = value;
  (&c->upperLimits.x)[axis] = bound;
}
void gain(LookAtCtl* c, FighterObject*, int32_t, SeqInline& in) {
  const float value = in.real();
  if (c != nullptr) c->gain = value;
}
void flag_start(LookAtCtl* c, FighterObject*, int32_t, SeqInline&) {
  // The bit is added and the others stay as they are; a stop bit set earlier is not cleared here.
  if (c != nullptr) c->flags |= kLookAtStart;
}
void flag_stop(LookAtCtl* c, FighterObject*, int32_t, SeqInline&) {
  if (c != nullptr) c->flags |= kLookAtStop;
}
void axes(LookAtCtl* c, FighterObject*, int32_t, SeqInline& in) {
  const uint8_t axis = static_cast<uint8_t>(in.word());
  if (c == nullptr) return;
  // Both parts share the axis, and it is cut to one byte.
  c->partA.axis = c->partB.axis = axis;
}
void ease(LookAtCtl* c, FighterObject*, int32_t, SeqInline& in) {
  const int32_t n = in.word();
  if (c == nullptr) return;
  // Restarts the easing from weight 0. With n = 20 the step is 0.05, so twenty steps add up to the
  // full weight of 1.
  c->frames = n;
  c->weight = 0.0f;
  c->step = 1.0f / static_cast<float>(n);
}
void offsets(LookAtCtl* c, FighterObject*, int32_t, SeqInline& in) {
  const SdkVec3 v = in.vec();
  if (c != nullptr) c->offsets = v;
}
// The change goes by fighter and slot, so the controller serves just to show that the slot is
// filled. The value is cut to its low byte.
void order(LookAtCtl* c, FighterObject* f, int32_t s, SeqInline& in) {
  const int32_t value = in.word() & 0xFF;
  if (c != nullptr) LookAtCtlSetOrder(f, s, value);
}
// A zero vector only clears the flag and keeps the old one.
void target(LookAtCtl* c, FighterObject*, int32_t, SeqInline& in) {
  const SdkVec3 v = in.vec();
  const float weight = in.real();
  if (c == nullptr) return;
  // The angle was read but is not stored in this case either, so both the old axis and the old
  // angle remain. They have no place in the flag, which alone is cleared.
  if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) {
    c->flags &= ~kLookAtTwist;
    return;
  }
  c->twistAxis = v;
  c->twistAngle = weight;
  c->flags |= kLookAtTwist;
}
// Indexed by the arg in kLookAtRows, not by the command number: command 8 has arg 6 and reaches
// offsets. A new setting belongs at the end, or the args in the rows shift.
constexpr Setting kSettings[] = {limit, gain, flag_start, flag_stop, axes, ease, offsets, order, target};
uint32_t* lookat_setting(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  FighterObject* f = fighter_of(ops.op[0]);
  const int32_t s = SeqByte2(cmd.pc);
  kSettings[cmd.arg](slot_controller(f, s), f, s, in);
  return in.at;
}

uint32_t* lookat_free(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // Takes the controller's own address, as lookat_new returned it, and not a fighter and slot.
  LookAtCtlDestroy(reinterpret_cast<LookAtCtl*>(*ops.op[0]));
  return ops.next;
}

// A fighter and a slot B: the slot forgets its controller (which stays listed), or its
// controller's nodes go back to the animation.
uint32_t* lookat_slot(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = fighter_of(ops.op[0]);
  // The slot is an operand here, so a script can compute it; the other slot commands take it from
  // the selector byte.
  const int32_t s = SeqInt(ops.op[1]);
  if (cmd.arg == 0) {
    LookAtCtlForget(f, s);
  } else {
    LookAtCtlFreeNodes(slot_controller(f, s));
  }
  return ops.next;
}

constexpr SeqSubRow kLookAtRows[] = {
    {0, 0, lookat_new},      {1, 0, lookat_setting},  {2, 1, lookat_setting}, {3, 2, lookat_setting},
    {4, 3, lookat_setting},  {5, 4, lookat_setting},  {6, 5, lookat_setting}, {7, 0, lookat_state},
    {8, 6, lookat_setting},  {9, 7, lookat_setting},  {10, 8, lookat_setting}, {11, 0, lookat_free},
    {12, 0, lookat_slot},    {13, 1, lookat_slot},
};
constexpr SeqSubTable kLookAtTable = SeqSubTableOf(kLookAtRows);

// ---- Group 115

constexpr SeqSubRow kProbeRows[] = {{0, 0, operand_only}};
constexpr SeqSubTable kProbeTable = SeqSubTableOf(kProbeRows);

}  // namespace

extern "C" {

// The five entry points share one signature and differ in their table alone. A command is added by
// a row in its group's table, with no change here.
uint32_t* SeqGroupChainSystem(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kSystemTable, context, thread, pc);
}
uint32_t* SeqGroupChainNodes(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kNodeTable, context, thread, pc);
}
uint32_t* SeqGroupChains(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kChainTable, context, thread, pc);
}
uint32_t* SeqGroupLookAt(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kLookAtTable, context, thread, pc);
}
uint32_t* SeqGroupMotionProbe(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kProbeTable, context, thread, pc);
}

}  // extern "C"
