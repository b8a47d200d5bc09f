// Groups 24 and 25: model instances (created from GMO resources, placed, turned, their nodes
// reached, attached to each other, cloned, shadowed) and their motion players (created,
// played, stepped and waited for). The models and motions are the 3D runtime's; these rows
// fetch the operands and pass them on.
#include "core/base/heap.h"
#include "files/res_cache.h"
#include "files/tex_dict.h"
#include "render3d/model/mdl_draw.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "render3d/motion/mot_dump.h"
#include "render3d/motion/motion_player.h"
#include "render3d/shadow/shadow.h"
#include "script/seq_commands.h"

namespace {

constexpr int32_t kAnyGroup = -1;
constexpr uint32_t kMotionType = 0x10;
// The passes draw_flat acts on; both ends count.
constexpr int32_t kFlatPassFirst = 8, kFlatPassLast = 9;
constexpr uint32_t kMotionFinished = kMotEnd;
constexpr float kFrameRate = 60.0f;
// Allowance in seconds for rounding in wait_frame's comparison.
constexpr float kFrameSlack = 0.0001f;

// A plain cast: a zero operand becomes a null pointer and the game goes on. Rows that accept no
// model use this and test it, or hand it on as shadow does; the others go through SeqObject.
ModelInstance* model_at(const uint32_t* operand) { return reinterpret_cast<ModelInstance*>(*operand); }
MotionPlayer* motion_at(const uint32_t* operand) { return reinterpret_cast<MotionPlayer*>(*operand); }

// The operand slots, not their values: a row may write its answer back through a or b, as
// placement does for the yaw. next is the word behind the operands, where inline words or the
// following instruction start.
struct Two {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = nullptr;
};
Two two(const SeqCmd& cmd) {
  Two t;
  t.next = SeqOp2(cmd, &t.a, &t.b);
  return t;
}
uint32_t* one(const SeqCmd& cmd, uint32_t** operand) { return SeqOp1(cmd, operand); }

// A and B, then the row's number of inline words; nothing else.
uint32_t* reads_only(const SeqCmd& cmd) { return two(cmd).next + cmd.arg; }

// ---- group 24, model instances

uint32_t* create_inline(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // The name is the inline text behind the operands, so A and B are free for the number and the
  // flags.
  SeqSetResult(cmd.thread, SeqWordOf(MdlCreate(reinterpret_cast<const char*>(t.next), SeqInt(t.a), *t.b)));
  return SeqSkipText(t.next);
}
uint32_t* create_named(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // Here A is the name's address, which moves the number to B and leaves no operand for the flags.
  // They come from the stack and must be pushed first.
  const uint32_t flags = SeqPop(cmd.context, cmd.thread);
  SeqSetResult(cmd.thread, SeqWordOf(MdlCreate(SeqTextAt(*t.a), SeqInt(t.b), flags)));
  return t.next;
}
uint32_t* release_entry(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // Releases the resource entry the instance points to. The instance is needed to find the entry,
  // so this has to run before the instance is destroyed.
  ResRelease(SeqObject<ModelInstance>(cmd, op)->entry);
  return next;
}
uint32_t* release_type(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqSetResult(cmd.thread, ResReleaseByType(*t.a, *t.b, kAnyGroup));
  return t.next;
}
uint32_t* destroy(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // Destroying nothing is allowed: a zero operand just moves on.
  if (model_at(op) != nullptr) MdlDestroy(model_at(op));
  return next;
}
uint32_t* update(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  const int32_t what = SeqByte2(cmd.pc);
  // Returns before the model is looked at, so these values of the byte put no demand on the
  // operand.
  if (what > 1) return next;  // the moved hook has no effect
  ModelInstance* model = SeqObject<ModelInstance>(cmd, op);
  if (what == 0) {
    MdlUpdatePose(model);
  } else {
    // Node 0 alone is refreshed here, where the other branch updates the whole pose.
    MdlUpdateNodeMatrix(model, 0, 0);
  }
  return next;
}
uint32_t* draw_flat(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqInline in{t.next};
  const int32_t pass = in.word();
  // Passes other than 8 and 9 draw nothing and leave the model operand unchecked. The pass word
  // has been read by now, so in.at is already the next instruction.
  if (pass < kFlatPassFirst || pass > kFlatPassLast) return in.at;
  MdlDrawFlat(SeqObject<ModelInstance>(cmd, t.a));
  return in.at;
}
uint32_t* copy_pose(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqInline in{t.next};
  // A 16-bit count. The cursor is left behind it by the read, and in.at is what the row returns.
  const int32_t count = in.half();
  MdlCopyPose(SeqObject<ModelInstance>(cmd, t.a), SeqObject<ModelInstance>(cmd, t.b), count);
  return in.at;
}

// Model A with vector or value B: the row's arg picks the placement call.
enum Placement : uint8_t { kSetRoot, kSetYaw, kGetRoot, kGetYaw, kMoveBy, kRotateY };
uint32_t* placement(const SeqCmd& cmd) {
  const Two t = two(cmd);
  ModelInstance* model = SeqObject<ModelInstance>(cmd, t.a);
  switch (cmd.arg) {
    case kSetRoot: MdlSetRootPos(model, SeqVec(t.b)); break;
    case kSetYaw: MdlSetYaw(model, SeqInt(t.b)); break;
    case kGetRoot: MdlGetRootPos(model, SeqVec(t.b)); break;
    // B is the output here: the yaw goes into the operand's own word, so B has to be a variable
    // the program wants overwritten.
    case kGetYaw: *t.b = static_cast<uint32_t>(MdlGetYaw(model)); break;
    case kMoveBy: MdlMoveBy(model, SeqVec(t.b)); break;
    // Selector 14's kRotateY is handled by the default, and so would an arg the cases do not name.
    // A new placement needs its own case above.
    default: MdlRotateY(model, SeqInt(t.b)); break;
  }
  return t.next;
}

// The node's state on the model or on one of its attached models; the row's arg 1 gives its
// world matrix instead.
uint32_t* node_state(const SeqCmd& cmd) {
  const Two t = two(cmd);
  uint8_t* state = MdlFindNodeState(SeqObject<ModelInstance>(cmd, t.a), SeqInt(t.b));
  const void* result = state;
  // The state is tested first because world lies inside it. A node that is not found gives 0 for
  // both rows.
  if (cmd.arg != 0 && state != nullptr) result = reinterpret_cast<ModelNode*>(state)->world;
  SeqSetResult(cmd.thread, SeqWordOf(result));
  return t.next;
}
uint32_t* attach(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqInline in{t.next};
  // Read ahead of the operand checks below, which do not move the cursor.
  const int32_t id = in.half();
  ModelInstance* child = SeqObject<ModelInstance>(cmd, t.b);
  MdlAttach(SeqObject<ModelInstance>(cmd, t.a), child, id);
  // The program gets the attached model back, not the one it was attached to.
  SeqSetResult(cmd.thread, SeqWordOf(child));
  return in.at;
}
uint32_t* find_attachment(const SeqCmd& cmd) {
  const Two t = two(cmd);
  ModelInstance* model = SeqObject<ModelInstance>(cmd, t.a);
  const int32_t id = SeqInt(t.b);
  // Id 0 means the model itself and skips the search, so a program can treat a model and its
  // attachments alike.
  SeqSetResult(cmd.thread, SeqWordOf(id == 0 ? model : MdlFindAttachment(model, id)));
  return t.next;
}

// One body for the four node flag rows. The call is a template argument, so the table names it and
// the row's arg stays free; another call with the same signature needs just a new row.
template <void (*fn)(ModelInstance*, uint32_t)>
uint32_t* node_flags(const SeqCmd& cmd) {
  const Two t = two(cmd);
  fn(SeqObject<ModelInstance>(cmd, t.a), *t.b);
  return t.next;
}

// Serves selectors 29 and 54, which differ in the call alone.
template <int32_t (*fn)(ModelInstance*, int32_t, int32_t)>
uint32_t* clone(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // The third argument does not fit into the two operands and is popped, so it must be pushed
  // first.
  const auto kind = static_cast<int32_t>(SeqPop(cmd.context, cmd.thread));
  SeqSetResult(cmd.thread, static_cast<uint32_t>(fn(SeqObject<ModelInstance>(cmd, t.a), SeqInt(t.b), kind)));
  return t.next;
}
uint32_t* attached(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(MdlGetAttached(SeqObject<ModelInstance>(cmd, t.a), SeqInt(t.b))));
  return t.next;
}
// Three words popped: the flags, the node and the radius (a float's bits).
uint32_t* shadow(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // The last word pushed comes off first: the program pushes the radius, then the node, then the
  // flags. Separate statements keep the pops in this order.
  const uint32_t flags = SeqPop(cmd.context, cmd.thread);
  const auto node = static_cast<int32_t>(SeqPop(cmd.context, cmd.thread));
  const uint32_t radius_bits = SeqPop(cmd.context, cmd.thread);
  // The fighter from B comes before the model from A. Both are passed as they stand, so a zero
  // word arrives as a null pointer.
  Shadow* made = ShadowCreate(reinterpret_cast<FighterObject*>(*t.b), model_at(t.a), flags, node,
                              SeqFloat(&radius_bits));
  SeqSetResult(cmd.thread, SeqWordOf(made));
  return t.next;
}
uint32_t* texdict_inline(const SeqCmd& cmd) {
  uint32_t* flags = nullptr;
  uint32_t* text = one(cmd, &flags);
  // With the name inline, the single operand carries the flags.
  SeqSetResult(cmd.thread, SeqWordOf(TexDictLoad(reinterpret_cast<const char*>(text), *flags)));
  return SeqSkipText(text);
}
uint32_t* texdict_named(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(TexDictLoad(SeqTextAt(*t.a), *t.b)));
  return t.next;
}
uint32_t* flag_op(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqInline in{t.next};
  const int32_t mode = in.word();
  ModelInstance* model = SeqObject<ModelInstance>(cmd, t.a);
  // Takes the address of the model's flags and changes them in place; the mode is the inline word
  // behind the operands.
  MdlFlagOp(&model->flags, *t.b, mode);
  // Read again after the change, so the program gets the new flags.
  SeqSetResult(cmd.thread, model->flags);
  return in.at;
}
uint32_t* first_visible_clone(const SeqCmd& cmd) {
  const Two t = two(cmd);
  ModelInstance* model = model_at(t.a);
  // No model counts as no clone: the result is 0 and the game goes on.
  SeqSetResult(cmd.thread, model != nullptr ? static_cast<uint32_t>(MdlFirstVisibleClone(model, SeqInt(t.b))) : 0);
  return t.next;
}
uint32_t* drop_three(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // The words are not used, but the program pushed them. Leaving them would shift what later
  // instructions pop.
  for (int i = 0; i < 3; ++i) SeqPop(cmd.context, cmd.thread);
  return t.next;
}
uint32_t* destroy_all(const SeqCmd& cmd) {
  MdlDestroyAll();
  return cmd.pc + 1;
}
uint32_t* reprepare(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // Acts on the model behind the instance, so other instances that share this model are affected
  // as well.
  MdlReprepare(SeqObject<ModelInstance>(cmd, op)->model);
  return next;
}

// The arg of the read-only rows is their number of inline words.
constexpr SeqSubRow kModelRows[] = {
    {0, 0, create_inline},        {1, 0, create_named},       {2, 0, release_entry},
    {3, 0, release_type},         {4, 0, destroy},            {5, 0, update},
    {6, 0, draw_flat},            {7, 0, reads_only},         {8, 0, copy_pose},
    {9, kSetRoot, placement},     {10, kSetYaw, placement},   {11, kGetRoot, placement},
    {12, kGetYaw, placement},     {13, kMoveBy, placement},   {14, kRotateY, placement},
    {15, 0, node_state},          {16, 1, node_state},        {17, 0, reads_only},
    {18, 0, reads_only},          {19, 1, reads_only},        {20, 1, reads_only},
    {21, 0, reads_only},          {22, 0, reads_only},        {23, 0, attach},
    {24, 0, find_attachment},     {25, 0, node_flags<MdlAssignNodeFlags>},
    {26, 0, node_flags<MdlSetNodeFlags>},                     {27, 0, node_flags<MdlClearNodeFlags>},
    {28, 0, node_flags<MdlToggleNodeFlags>},                  {29, 0, clone<MdlClone>},
    {30, 0, attached},            {31, 0, reads_only},        {32, 1, reads_only},
    {34, 0, reads_only},          {35, 1, reads_only},        {36, 0, reads_only},
    {37, 0, reads_only},          {38, 0, reads_only},        {39, 0, shadow},
    {40, 0, reads_only},          {41, 0, reads_only},        {42, 0, reads_only},
    {43, 1, reads_only},          {44, 0, reads_only},        {46, 0, reads_only},
    {47, 0, reads_only},          {48, 0, reads_only},        {49, 0, reads_only},
    {50, 0, texdict_inline},      {51, 0, texdict_named},     {52, 1, reads_only},
    {53, 0, SeqStops},            {54, 0, clone<MdlCloneReload>},
    {60, 0, reads_only},          {61, 0, reads_only},        {62, 0, SeqRowFreeMainBlock},
    {63, 0, flag_op},             {64, 2, reads_only},        {70, 0, first_visible_clone},
    {100, 0, drop_three},         {101, 0, destroy_all},      {102, 0, reprepare},
};
constexpr SeqSubTable kModelTable = SeqSubTableOf(kModelRows);

// ---- group 25, motion players

uint32_t* motion_create(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  SeqInline in{one(cmd, &op)};
  const uint32_t halves = static_cast<uint32_t>(in.word());
  // One word carries two signed 16-bit numbers, the count in the low half. 0x00020014 means count
  // 20 and 2 slots; a half of 0x8000 or more comes out negative.
  const auto count = static_cast<int16_t>(halves), slots = static_cast<int16_t>(halves >> 16);
  SeqSetResult(cmd.thread, SeqWordOf(MotCreate(SeqObject<ModelInstance>(cmd, op), count, slots)));
  return in.at;
}
uint32_t* motion_destroy(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // A zero operand is passed over, as in destroy.
  if (motion_at(op) != nullptr) MotDestroy(motion_at(op));
  return next;
}
uint32_t* find_data_inline(const SeqCmd& cmd) {
  const Two t = two(cmd);
  *t.a = SeqWordOf(MotFindData(reinterpret_cast<const char*>(t.next), *t.b));
  // The address found went into operand A, not into the result; what is left is to step over the
  // name.
  return SeqSkipText(t.next);
}
uint32_t* find_data_named(const SeqCmd& cmd) {
  const Two t = two(cmd);
  uint32_t* flags = nullptr;
  // The third operand starts where the first two end, so its slot cannot be found before two has
  // run.
  uint32_t* next = SeqOpNext(cmd, &flags, t.next);
  *t.a = SeqWordOf(MotFindData(SeqTextAt(*t.b), *flags));
  return next;
}

// A motion operand the call cannot do without; the row's arg picks the call.
enum MotionCall : uint8_t { kStep, kApply, kDump };
uint32_t* motion_call(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  MotionPlayer* player = SeqObject<MotionPlayer>(cmd, op);
  // The args exclude each other, so one call runs for each row. The player was checked above for
  // all three.
  if (cmd.arg == kStep) MotStep(player);
  if (cmd.arg == kApply) MotApply(player);
  if (cmd.arg == kDump) MotDumpStep(player);
  return next;
}
// Player A, motion number B, blend-in seconds in the inline word (a float).
uint32_t* play(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqInline in{t.next};
  const float blend = in.real();
  // The program receives what MotPlay returns, a signed number kept as its bits: -1 would read as
  // 0xFFFFFFFF.
  SeqSetResult(cmd.thread, static_cast<uint32_t>(MotPlay(SeqObject<MotionPlayer>(cmd, t.a), SeqInt(t.b), blend)));
  return in.at;
}
// Player A with player B's banks, motion number C, blend-in seconds inline.
uint32_t* play_with(const SeqCmd& cmd) {
  const Two t = two(cmd);
  uint32_t* number = nullptr;
  // The inline cursor starts behind the third operand, not behind t.next; the blend word would
  // otherwise be read from the operand's place.
  SeqInline in{SeqOpNext(cmd, &number, t.next)};
  const float blend = in.real();
  const int32_t slot = MotPlayWith(SeqObject<MotionPlayer>(cmd, t.a), SeqObject<MotionPlayer>(cmd, t.b),
                                   SeqInt(number), blend);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(slot));
  return in.at;
}
// A player without a motion counts as finished. Both waits rely on this: there is nothing to wait
// for, and the program would hold for good.
bool finished(const MotionPlayer* player) {
  return player->motion == nullptr || (player->flags & kMotionFinished) != 0;
}
uint32_t* wait_finished(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // While the motion runs, SeqHold's answer goes back in place of the next instruction, and the
  // row is tried again later. It must therefore change nothing before this point.
  return finished(SeqObject<MotionPlayer>(cmd, op)) ? next : SeqHold(cmd);
}
// The `count` players from A lie in user memory (a count read from the program bounds the
// walk over them).
uint32_t* set_bank(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqInline in{t.next};
  // The two reads run from left to right, so the count is the first inline word and the slot the
  // second.
  const int32_t count = in.word(), slot = in.word();
  MotionPlayer* players = SeqObject<MotionPlayer>(cmd, t.a);
  // The product is made in 64 bits, so a huge count cannot wrap round to a small size and pass. A
  // count of zero or less covers no range and skips the check.
  if (count > 0) SeqCheckBytes(cmd, SeqWordOf(players), uint64_t{sizeof(MotionPlayer)} * static_cast<uint32_t>(count));
  MotSetBank(players, count, slot, reinterpret_cast<const MotionFile*>(*t.b));
  return in.at;
}
uint32_t* copy_state(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqInline in{t.next};
  const uint32_t halves = static_cast<uint32_t>(in.word());
  // Packed as in motion_create: the low half is the count, the high half the limit, both signed.
  const auto count = static_cast<int16_t>(halves), limit = static_cast<int16_t>(halves >> 16);
  // The 0 is fixed; a program can choose the count and the limit but not this argument.
  MotCopyState(SeqObject<MotionPlayer>(cmd, t.a), SeqObject<MotionPlayer>(cmd, t.b), count, 0, limit);
  return in.at;
}
uint32_t* any_bank_has(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // Goes to the condition word directly, so that a conditional instruction can follow at once.
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(MotAnyBankHas(SeqObject<MotionPlayer>(cmd, t.a), SeqInt(t.b)));
  return t.next;
}
// Node B of the player's model: as it stands (arg 0), or remapped through the player's node
// table, or its mirror table while the player plays mirrored (arg 1).
uint32_t* motion_node(const SeqCmd& cmd) {
  const Two t = two(cmd);
  MotionPlayer* player = SeqObject<MotionPlayer>(cmd, t.a);
  int32_t node = SeqInt(t.b);
  // The flag is looked at on every call, so the same node number can lead to another node once the
  // player turns mirrored.
  const int16_t* table = (player->flags & kMotRev) != 0 ? player->mirror_remap : player->remap;
  // Word 0 of the table is its length and the entries follow it: node 2 reads table[3]. A missing
  // table, or a node outside it, keeps the number as it is.
  if (cmd.arg != 0 && table != nullptr && node >= 0 && node < table[0]) node = table[1 + node];
  // The player may have no model; the result is then 0.
  uint8_t* state = player->model != nullptr ? MdlNodeState(player->model, node) : nullptr;
  SeqSetResult(cmd.thread, SeqWordOf(state));
  return t.next;
}
// Waits until the player's time passes frame B, in the direction it plays.
uint32_t* wait_frame(const SeqCmd& cmd) {
  const Two t = two(cmd);
  const MotionPlayer* player = SeqObject<MotionPlayer>(cmd, t.a);
  // Comes before the time is compared, because a finished player may never reach frame B and the
  // program would not get past this row.
  if (finished(player)) return t.next;
  // Frames become seconds at 60 a second: frame 30 is 0.5.
  const float at = static_cast<float>(SeqInt(t.b)) / kFrameRate;
  // Looks one speed step ahead, so the wait ends when the coming step would reach the frame and
  // not one step after it.
  const float ahead = player->time + player->speed;
  // Forward at 1/60 towards 0.5, a time of 28/60 looks ahead to 29/60 and holds; 29/60 looks ahead
  // to 0.5 and goes on. The slack keeps a sum just under 0.5 from costing another step. Backwards
  // the signs turn round. Speed 0 counts as forward.
  const bool early = player->speed >= 0.0f ? ahead < at - kFrameSlack : ahead > at + kFrameSlack;
  return early ? SeqHold(cmd) : t.next;
}
uint32_t* set_time(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // The same 60 frames a second as in wait_frame, so 90 sets 1.5 seconds. Just the time is
  // written; the pose is left for a later step or apply.
  SeqObject<MotionPlayer>(cmd, t.a)->time = static_cast<float>(SeqInt(t.b)) / kFrameRate;
  return t.next;
}
uint32_t* take_resrev(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // The call gets the address of the player's flags, so it can change them as well as read them.
  // Its answer goes to the condition word.
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(MotTakeResRev(&SeqObject<MotionPlayer>(cmd, op)->flags));
  return next;
}
uint32_t* release_data(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // Finds the resource by the address of its data, such as find_data_inline and find_data_named
  // store, and not by name.
  SeqSetResult(cmd.thread, ResReleaseByData(SeqAddress(*op), kMotionType, kAnyGroup));
  return next;
}
uint32_t* release_motions(const SeqCmd& cmd) {
  const Two t = two(cmd);
  // The motion bit is put in whatever A holds, so 0x3 becomes 0x13. This is what sets the row
  // apart from release_type, which passes A unchanged.
  SeqSetResult(cmd.thread, ResReleaseByType(*t.a | kMotionType, *t.b, kAnyGroup));
  return t.next;
}
uint32_t* find_bank(const SeqCmd& cmd) {
  const Two t = two(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(MotFindBank(SeqObject<MotionPlayer>(cmd, t.a), SeqInt(t.b))));
  return t.next;
}
uint32_t* find_bank_with(const SeqCmd& cmd) {
  const Two t = two(cmd);
  uint32_t* number = nullptr;
  uint32_t* next = SeqOpNext(cmd, &number, t.next);
  // A and B are both players here and both must be there; the motion number is the third operand.
  const int32_t slot = MotFindBankWith(SeqObject<MotionPlayer>(cmd, t.a), SeqObject<MotionPlayer>(cmd, t.b),
                                       SeqInt(number));
  SeqSetResult(cmd.thread, static_cast<uint32_t>(slot));
  return next;
}
uint32_t* node_matrix(const SeqCmd& cmd) {
  const Two t = two(cmd);
  ModelInstance* model = SeqObject<MotionPlayer>(cmd, t.a)->model;
  // A player without a model gives 0, so the program should test the result before it uses the
  // matrix.
  SeqSetResult(cmd.thread, SeqWordOf(model != nullptr ? MdlNodeMatrix(model, SeqInt(t.b)) : nullptr));
  return t.next;
}

// Selectors 12 and 19 share motion_node: arg 0 takes the node as given, arg 1 remaps it. For
// motion_call the arg is a MotionCall value.
constexpr SeqSubRow kMotionRows[] = {
    {0, 0, motion_create},     {1, 0, motion_destroy},   {2, 0, find_data_inline},
    {3, 0, find_data_named},   {4, kStep, motion_call},  {5, 0, play},
    {6, 0, wait_finished},     {7, kApply, motion_call}, {8, 0, set_bank},
    {9, kDump, motion_call},   {10, 0, copy_state},      {11, 0, any_bank_has},
    {12, 0, motion_node},      {13, 0, wait_frame},      {14, 0, set_time},
    {15, 0, play_with},        {16, 0, take_resrev},     {17, 0, release_data},
    {18, 0, release_motions},  {19, 1, motion_node},     {21, 0, find_bank},
    {22, 0, find_bank_with},   {30, 0, node_matrix},
};
constexpr SeqSubTable kMotionTable = SeqSubTableOf(kMotionRows);

}  // namespace

extern "C" uint32_t* SeqGroupModels(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kModelTable, context, thread, pc);
}
extern "C" uint32_t* SeqGroupMotions(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kMotionTable, context, thread, pc);
}
