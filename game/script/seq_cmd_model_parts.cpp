// Groups 50 and 58: model parts (model tasks that put a 3D model into a 2D screen, their
// bones and named materials bound to layout parts, their motion numbers) with the helpers the
// same screens need; and custom part kinds that show an object or a value.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "fighters/stage_col_ray.h"
#include "files/res_cache.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/battle_camera.h"
#include "script/seq_commands.h"
#include "core/base/seq_numbers.h"
#include "script/seq_layout_access.h"
#include "ui2d/layout_model_task.h"
#include "ui2d/layout_part.h"

namespace {

// Part flags the binds set (the 2D interface's meanings).
enum : uint32_t {
  kPartHundredths = 0x4,
  kPartFollowsNamed = 0x8,
  kPartHasLink = 0x10,
  kPartFollowsNode = 0x40000,
  // Includes kPartHasLink (0x10) along with bits 0x400 and 0x2; link_object sets them together.
  kPartLinkObject = 0x412,
  // Goes into a part's link_mode, not into its flags like the values above.
  kPlainLinkFlags = 1,
};
constexpr uint32_t kTuvType = 0x200;
constexpr uint32_t kSmallBlock = 8;
constexpr uint32_t kCameraRecordOffset = 192;
constexpr float kClockHundredths = 100.0f;
constexpr double kClockSteps = 256.0;

// A model-part operand: the work of a live model task, else the game stops.
LytModelTask* model_part(const SeqCmd& cmd, const uint32_t* operand) {
  void* work = SeqAddress(*operand);
  // The order matters: the liveness test comes first, so the header is not read for work that is
  // not live. The task's header lies directly ahead of its work, hence the step back by one
  // TaskHeader, and its handler tells a model task from other kinds.
  if (TaskIsLive(work) == 0 || (static_cast<const TaskHeader*>(work) - 1)->handler != LytModelTaskHandler) {
    SeqFatal(cmd.context, cmd.pc, "not a model part");
  }
  return static_cast<LytModelTask*>(work);
}

// A node of the model part's bone table; outside the bones the game stops.
LayoutPart** node_slot(const SeqCmd& cmd, LytModelTask* task, int32_t node) {
  // A task may have no instance, or an instance no model. The bone count is then 0 and the check
  // below refuses every node.
  const GmoModel* model = task->instance != nullptr ? task->instance->model : nullptr;
  const int32_t bones = model != nullptr ? model->bone_count : 0;
  // With 20 bones, nodes 0 to 19 pass. The table is tested too, since the return below points into
  // it.
  if (node < 0 || node >= bones || task->bone_parts == nullptr) SeqFatal(cmd.context, cmd.pc, "node outside the model");
  return &task->bone_parts[node];
}

// ---- group 50

// The row's arg: where the new model task goes.
enum Place : uint8_t { kEnd, kFront };

uint32_t* create_part(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqInline in{o.next};
  // The words are taken in program order, the list and then the mask; each read moves the cursor,
  // so these two lines cannot be swapped.
  const int32_t list = in.word();
  const auto mask = static_cast<uint32_t>(in.word());
  auto* instance = reinterpret_cast<ModelInstance*>(*o.op[0]);
  LytModelTask* task = cmd.arg == kFront ? LytModelTaskCreateFront(list, instance, mask)
                                         : LytModelTaskCreate(list, instance, mask);
  SeqSetResult(cmd.thread, SeqWordOf(task));
  return in.at;
}

// The node binds (arg: which): the part follows the node with its matrix, or follows it with
// plain link flags, or the node lets go of it.
enum NodeBind : uint8_t { kBindNode, kBindPlain, kUnbind };

uint32_t* node_bind(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  LytModelTask* task = model_part(cmd, o.op[0]);
  // The part number is the first inline word and the node the second. Both are resolved before
  // anything is written, so a bad node leaves the task and the part untouched.
  LayoutPart** slot = node_slot(cmd, task, SeqIntOf(cmd, o.next + 1));
  LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, o.next));
  *slot = cmd.arg == kUnbind ? nullptr : part;
  task->context = cmd.context;
  // Flags are added here and not removed. A plain bind and an unbind both take the second value,
  // kPartHundredths alone.
  part->flags |= cmd.arg == kBindNode ? kPartFollowsNode | kPartHundredths : kPartHundredths;
  if (cmd.arg == kBindPlain) part->link_mode = kPlainLinkFlags;
  return o.next + 2;
}

uint32_t* named_bind(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  LytModelTask* task = model_part(cmd, o.op[0]);
  LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, o.next));
  // The name starts in the word after the part number and is read in place from the program.
  LytModelBindMatPart(task, part, reinterpret_cast<const char*>(o.next + 1));
  part->flags |= kPartFollowsNamed;
  return SeqSkipText(o.next + 1);
}

uint32_t* named_node_bind(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  LytModelTask* task = model_part(cmd, o.op[0]);
  LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, o.next));
  const int32_t node = SeqIntOf(cmd, o.next + 1);
  // Called for its range check alone; the slot is not needed, because the bind below takes the
  // node number.
  node_slot(cmd, task, node);
  LytModelBindNodeMatPart(task, part, node, reinterpret_cast<const char*>(o.next + 2));
  part->flags |= kPartFollowsNamed;
  return SeqSkipText(o.next + 2);
}

uint32_t* ground_probe(const SeqCmd& cmd) {
  const LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, cmd.pc + 1));
  // Elements 12 to 14 are the fourth row of the part's matrix, its translation, so the ray starts
  // at the part's position.
  const SdkVec3 from = {part->matrix[12], part->matrix[13], part->matrix[14]};
  const SdkVec3 up = {0.0f, 1.0f, 0.0f};
  SdkVec3 hit = {}, normal = {};
  // The hit point and the normal are required by the call but dropped here. The program learns
  // just whether something was hit, 1 or 0.
  SeqSetResult(cmd.thread, StgColRayCast(&from, &up, &hit, &normal) != nullptr ? 1 : 0);
  return cmd.pc + 2;
}

uint32_t* link_object(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqInline in{o.next};
  // Each value takes one word, in the order part, user int 0, parent, link flags. Separate
  // statements keep that order fixed; as arguments of one call the reads could happen in any
  // order.
  LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, in.at++));
  const int32_t user0 = SeqIntOf(cmd, in.at++);
  const int32_t parent = SeqIntOf(cmd, in.at++);
  const int32_t link_flags = SeqIntOf(cmd, in.at++);
  // The operand's word is stored as it stands, and the part keeps it after this instruction. An
  // object named by address must therefore outlive the part's use of it.
  part->kind_data = *o.op[0];
  part->user_int[0] = user0;
  part->link = parent;
  part->link_mode = static_cast<uint32_t>(link_flags);
  part->flags |= kPartLinkObject;
  return in.at;
}

uint32_t* new_block(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(HeapAlloc(&MainHeap, kSmallBlock)));
  return cmd.pc + 1;
}

uint32_t* tuv_lookup(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  uint32_t* target = SeqObject<uint32_t>(cmd, o.op[0]);
  // The operand holds the address to write to, so the four bytes there are checked before the
  // lookup's answer is stored.
  SeqCheckBytes(cmd, SeqWordOf(target), sizeof *target);
  *target = SeqWordOf(find_resource(reinterpret_cast<const char*>(o.next), kTuvType));
  return SeqSkipText(o.next);
}

// A, a value word, a name: the hook they are handed to is empty.
uint32_t* named_nop(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  // The return value is not needed, but the check still stops the game on a wrong operand.
  model_part(cmd, o.op[0]);
  return SeqSkipText(o.next + 1);
}

uint32_t* named_flags(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  LytModelTask* task = model_part(cmd, o.op[0]);
  const auto bits = static_cast<uint32_t>(SeqIntOf(cmd, o.next));
  // The first inline word gives the bits and the second the value after them; the name follows
  // from the third word on. The call takes both numbers ahead of the task.
  LytModelSetMatFlags(bits, SeqIntOf(cmd, o.next + 1), task, reinterpret_cast<const char*>(o.next + 2));
  return SeqSkipText(o.next + 2);
}

uint32_t* named_unbind(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  LytModelUnbindMat(model_part(cmd, o.op[0]), reinterpret_cast<const char*>(o.next));
  return SeqSkipText(o.next);
}

// The calls on the model part alone (arg: which); A is checked for all of them.
enum PartCall : uint8_t { kMarkNodes, kStep, kNothing, kReleaseLinks };

uint32_t* part_call(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  LytModelTask* task = model_part(cmd, o.op[0]);
  switch (cmd.arg) {
    case kMarkNodes: LytModelMarkBonesDirty(task); break;
    case kStep: LytModelStepBones(task); break;
    case kReleaseLinks: LytModelReleaseLinks(task); break;
    // kNothing lands here: its operand has been checked and stepped over, and nothing else
    // happens.
    default: break;
  }
  return o.next;
}

uint32_t* set_motion(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  LytModelTask* task = model_part(cmd, o.op[0]);
  const int32_t motion = SeqIntOf(cmd, o.next);
  // The old number is saved before it is overwritten. Going from motion 3 to -1 and then to 5
  // leaves -1 as the previous motion, not 3.
  task->previous_motion = task->motion;
  task->motion = motion;
  // Motion -1 suspends the part and another number wakes it; the other flag bits are kept either
  // way.
  task->flags = motion == -1 ? task->flags | kLytModelSuspended : task->flags & ~kLytModelSuspended;
  return o.next + 1;
}

// The frames are read; nothing takes them.
uint32_t* motion_time(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  model_part(cmd, o.op[0]);
  SeqIntOf(cmd, o.next);
  return o.next + 1;
}

// Only r19: the condition word keeps what it had.
uint32_t* sin_cos(const SeqCmd& cmd) {
  const int32_t which = SeqIntOf(cmd, cmd.pc + 1);
  // Holds a float's bits, not a whole number. It is a plain variable because SeqFloat reads the
  // float through its address.
  uint32_t angle_word = static_cast<uint32_t>(SeqIntOf(cmd, cmd.pc + 2));
  uint32_t amplitude_word = static_cast<uint32_t>(SeqIntOf(cmd, cmd.pc + 3));
  const int32_t angle = SeqDegreesAngle(SeqFloat(&angle_word));
  const float amplitude = SeqFloat(&amplitude_word);
  // The product is cut to a whole number: amplitude 100 at 45 degrees is about 70.7 and gives 70.
  // A selector other than 0 or 1 leaves r19 as it was.
  if (which == 0) cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SeqTruncate(amplitude * MathSin16(angle)));
  if (which == 1) cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SeqTruncate(amplitude * MathCos16(angle)));
  return cmd.pc + 4;
}

// Frames into 1/256 frames through hundredths, each rounding as it stands.
uint32_t* time_to_clock(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  const float hundredths = SeqFloat(o.op[0]) * kClockHundredths;
  // 1.5 frames are 150 hundredths, and 150 * 256 / 100 gives 384. The first product is rounded to
  // float before the double arithmetic starts, so folding the two steps into one could change the
  // last bits.
  const auto clock = static_cast<float>(static_cast<double>(hundredths) * kClockSteps / 100.0);
  // The answer replaces the operand, so running the instruction twice on one variable scales it
  // twice.
  memcpy(o.op[0], &clock, sizeof clock);
  return o.next;
}

uint32_t* camera_record(const SeqCmd& cmd) {
  BattleCamera* camera = BattleCameraCurrent();
  // Without a current camera the result is not touched, so the program still sees the value from
  // before.
  if (camera != nullptr) SeqSetResult(cmd.thread, SeqWordOf(camera) + kCameraRecordOffset);
  return cmd.pc + 1;
}

constexpr SeqSubRow kModelRows[] = {
    {0x00, kEnd, create_part},       {0x01, kFront, create_part},
    {0x02, kBindNode, node_bind},    {0x03, 0, named_bind},
    {0x04, 0, ground_probe},         {0x05, 0, link_object},
    {0x06, kUnbind, node_bind},      {0x07, 0, new_block},
    {0x08, 0, tuv_lookup},           {0x09, 0, named_nop},
    {0x0A, 0, SeqRowFreeMainBlock},  {0x0B, 0, named_flags},
    {0x0C, 0, named_unbind},         {0x12, kBindPlain, node_bind},
    {0x14, kMarkNodes, part_call},   {0x15, 0, set_motion},
    {0x16, 0, motion_time},          {0x17, 0, named_node_bind},
    {0x20, 0, sin_cos},              {0x22, 0, time_to_clock},
    {0x23, 0, camera_record},        {0x28, kStep, part_call},
    {0x29, kNothing, part_call},     {0x2A, kReleaseLinks, part_call},
};
constexpr SeqSubTable kModelTable = SeqSubTableOf(kModelRows);

// ---- group 58, part kinds

struct KindShow {
  // Bits of kind_word: clear is taken out first, then set is put in.
  uint32_t clear, set;
  bool two_values;  // v1 then v2, the link object taking v2
  uint8_t user_ints;  // 1: user int 1 = v1; 2: also user int 0 = 0
  // Added to the part's draw mode; 0 changes nothing.
  uint32_t draw_mode;
};

// By selector (58/1); 58/0 is the row after them.
constexpr KindShow kKindShows[] = {
    {0x72, kLytKindText, false, 0, 0},
    {0x42, kLytKindText | kLytTextPackage, true, 2, 0},
    {0x42, kLytKindText | kLytTextAddress, true, 1, 0},
    {0x32, kLytKindText | kLytTextScaled, false, 0, 0x2000},
    {0x74, kLytKindActive, false, 0, 0},
};
// The selectors 0 to 3 reach the first four rows. Row 4 belongs to 58/0 alone, so a new selector
// row has to go in before it and move both numbers up.
constexpr uint32_t kShowA = 4, kSelectors = 4;

uint32_t* show(const SeqCmd& cmd, const KindShow& s) {
  LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, cmd.pc + 1));
  const int32_t v1 = SeqIntOf(cmd, cmd.pc + 2);
  // With one value, v is v1 again. With two, v2 becomes the kind data and v1 goes to user int 1
  // below.
  const int32_t v = s.two_values ? SeqIntOf(cmd, cmd.pc + 3) : v1;
  part->kind_data = static_cast<uint32_t>(v);
  // Bits outside clear survive: with clear 0x72, a kind word of 0xFF keeps 0x8D before the new
  // bits go in.
  part->kind_word = (part->kind_word & ~s.clear) | s.set;
  if (s.user_ints >= 1) part->user_int[1] = v1;
  if (s.user_ints >= 2) part->user_int[0] = 0;
  part->draw_mode |= s.draw_mode;
  part->flags |= kLytLive;
  // The instruction word and the part number, then one or two values: 3 or 4 words.
  return cmd.pc + (s.two_values ? 4 : 3);
}

uint32_t* kind_show_a(const SeqCmd& cmd) { return show(cmd, kKindShows[kShowA]); }

uint32_t* kind_show(const SeqCmd& cmd) {
  const uint32_t selector = SeqHalf23(cmd.pc);
  // Comes before the table is indexed, so a selector of 4 or more does not reach a row.
  if (selector >= kSelectors) return SeqStops(cmd);
  return show(cmd, kKindShows[selector]);
}

// arg: the words behind the instruction word.
uint32_t* kind_skip(const SeqCmd& cmd) { return cmd.pc + 1 + cmd.arg; }

uint32_t* kind18_setup(const SeqCmd& cmd) {
  constexpr int32_t kKind18 = 18;
  constexpr int32_t kValue = 16, kEnable = 21;  // the user floats at +904 ... +924
  LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, cmd.pc + 1));
  // Six words in the order of the user floats from index 16: the program's value, two zeros, two
  // package addresses and 1.
  const uint32_t words[] = {static_cast<uint32_t>(SeqIntOf(cmd, cmd.pc + 2)), 0, 0,
                            SeqWordOf(PkgDataPtr(cmd.context, cmd.pc[3])),
                            SeqWordOf(PkgDataPtr(cmd.context, cmd.pc[4])), 1};
  // Indices 16 to 21 are six floats; adding a word without moving kEnable fails to compile.
  static_assert(sizeof words / sizeof words[0] == kEnable - kValue + 1, "+904 ... +924");
  // Copies the bits with no conversion: the last word arrives as integer 1, not as 1.0f. An
  // assignment to the floats would convert the addresses and lose digits.
  memcpy(&part->user_float[kValue], words, sizeof words);
  part->kind_word |= kLytKindActive;
  part->kind = kKind18;
  return cmd.pc + 5;
}

uint32_t* part_user0(const SeqCmd& cmd) {
  LayoutPart* part = SeqPartOf(cmd, SeqIntOf(cmd, cmd.pc + 1));
  part->user_int[0] = SeqIntOf(cmd, cmd.pc + 2);
  return cmd.pc + 3;
}

constexpr SeqSubRow kKindRows[] = {
    {0x00, 0, kind_show_a}, {0x01, 0, kind_show},    {0x02, 2, kind_skip},   {0x03, 3, kind_skip},
    {0x04, 4, kind_skip},   {0x05, 1, kind_skip},    {0x06, 3, kind_skip},   {0x07, 3, kind_skip},
    {0x08, 2, kind_skip},   {0x09, 5, kind_skip},    {0x0B, 1, kind_skip},   {0x0C, 0, kind18_setup},
    {0x0D, 0, part_user0},  {0x14, 4, kind_skip},
};
constexpr SeqSubTable kKindTable = SeqSubTableOf(kKindRows);

}  // namespace

extern "C" {

uint32_t* SeqGroupModelParts(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kModelTable, context, thread, pc);
}

uint32_t* SeqGroupPartKinds(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kKindTable, context, thread, pc);
}

}  // extern "C"
