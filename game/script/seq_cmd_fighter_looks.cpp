// Group 74: how a fighter looks. The colour words its drawing reads (the stage's default, two
// colours that fall back to it, the flash's pulse and ramp), the fighters' extra texture packs
// by fighter index, the address of a node's matrix, the body model's parts and their presets,
// the face's data, animation and node lift, a twelve-value list and the models the motion
// layers carry.
#include "battle/battle_state.h"
#include "battle/face_anim.h"
#include "battle/face_lift.h"
#include "fighters/chr_face_data.h"
#include "fighters/chr_props.h"
#include "fighters/chr_script_utils.h"
#include "fighters/chr_slots.h"
#include "fighters/model_parts.h"
#include "fighters/stage_object.h"
#include "render3d/model/model_instance.h"
#include "script/seq_commands.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr uint32_t kPackIds[2] = {150, 166};  // the two sets' id bases
constexpr int32_t kFighterIndexes = 16;

// The look words by their place from +11040, one word each.
uint32_t& look_word(FighterObject* f, uint32_t offset) {
  return *reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(f) + offset);
}
enum : uint32_t { kDefault = 11040, kLookA = 11044, kLookB = 11048, kPreset = 11052, kPulseFrame = 11060,
                  kPulsePeriod = 11064, kPulses = 11068, kPulsePhase = 11072, kWord11076 = 11076,
                  kWord11080 = 11080, kRampFrame = 11092, kWord11096 = 11096, kRamp = 11100, kRampPhase = 11104 };
// A look word as a row's value: its place in words from the default.
constexpr uint8_t row_word(uint32_t offset) { return static_cast<uint8_t>((offset - kDefault) / 4); }
uint32_t row_offset(uint32_t arg) { return kDefault + 4 * arg; }

uint32_t* operands_only(const SeqCmd& cmd) {
  if (cmd.arg == 1) return SeqOperands<1>(cmd).next;
  return cmd.arg == 2 ? SeqOperands<2>(cmd).next : SeqOperands<3>(cmd).next;
}

uint32_t* looks_default_all(const SeqCmd& cmd) {
  const auto* stage = reinterpret_cast<const StageObject*>(GameBattle.stage_object);
  if (stage == nullptr) return cmd.pc + 1;
  uint32_t tint;
  memcpy(&tint, stage->tint, sizeof tint);
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      look_word(node->object, kDefault) = tint;
    }
  }
  return cmd.pc + 1;
}

// A look word set from B (the row's word), or cleared.
uint32_t* look_set(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  look_word(SeqObject<FighterObject>(cmd, ops.op[0]), row_offset(cmd.arg)) = *ops.op[1];
  return ops.next;
}
uint32_t* look_clear(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  look_word(SeqObject<FighterObject>(cmd, ops.op[0]), kPulses) = 0;
  return ops.next;
}
// A or B from the value, the default when it is 0; from an operand or the inline word.
enum : uint8_t { kAFromOperand, kBFromOperand, kAInline, kBInline };
uint32_t* look_with_default(const SeqCmd& cmd) {
  const bool inline_word = cmd.arg == kAInline || cmd.arg == kBInline;
  uint32_t* op[2] = {};
  uint32_t* next = nullptr;
  uint32_t value = 0;
  if (inline_word) {
    next = SeqOp1(cmd, &op[0]);
    value = *next++;
  } else {
    next = SeqOp2(cmd, &op[0], &op[1]);
    value = *op[1];
  }
  FighterObject* f = SeqObject<FighterObject>(cmd, op[0]);
  const bool a = cmd.arg == kAFromOperand || cmd.arg == kAInline;
  look_word(f, a ? kLookA : kLookB) = value != 0 ? value : look_word(f, kDefault);
  return next;
}
uint32_t* look_pulse(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const int32_t b = SeqInt(ops.op[1]);
  look_word(f, kPulseFrame) = 0;
  look_word(f, kPulses) = b < 0 ? 1 : static_cast<uint32_t>(b);
  look_word(f, kPulsePhase) = b < 0 ? 0xFFFFFFFFu : 0;
  return ops.next;
}
uint32_t* look_preset(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  look_word(f, row_offset(cmd.arg)) = look_word(f, kPreset);
  return ops.next;
}
uint32_t* look_ramp(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  look_word(f, kRampFrame) = 0;
  look_word(f, kRamp) = *ops.op[1];
  look_word(f, kRampPhase) = 0;
  return ops.next;
}

// A fighter index outside the sixteen would reach the other set's ids.
uint32_t pack_index(const SeqCmd& cmd, const uint32_t* operand) {
  const int32_t index = SeqInt(operand);
  if (index < 0 || index >= kFighterIndexes) SeqFatal(cmd.context, cmd.pc, "fighter index outside the sixteen");
  return static_cast<uint32_t>(index);
}
uint32_t* texpack_register(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  SeqInline in{ops.next};
  const int32_t set = in.word();
  if (set != 0 && set != 1) SeqFatal(cmd.context, cmd.pc, "texture pack set unknown");
  const uint32_t index = pack_index(cmd, ops.op[1]);
  TexLoadAndRegister(SeqTextAt(*ops.op[0]), kPackIds[set] + index);
  return in.at;
}
uint32_t* texpack_release(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const uint32_t index = pack_index(cmd, ops.op[0]);
  for (uint32_t base : kPackIds) TexReleasePack(static_cast<int32_t>(base + index));
  return ops.next;
}

uint32_t* node_matrix(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[1]);
  if (f->model == 0) SeqFatal(cmd.context, cmd.pc, "fighter without a model");
  *ops.op[0] = SeqWordOf(MdlNodeMatrix3(reinterpret_cast<ModelInstance*>(f->model), SeqInt(ops.op[2])));
  return ops.next;
}

uint32_t* list_add(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(ValueListPush(SeqObject<uint8_t>(cmd, ops.op[0]), SeqInt(ops.op[1]))));
  return ops.next;
}

// A, B part code, C mode, D class mask: the parts of the code shown, alone (mode 1) or with
// every other part of the mask hidden.
uint32_t* parts_show(const SeqCmd& cmd) {
  const SeqOperands<4> ops(cmd);
  ModelPartShow(SeqObject<FighterObject>(cmd, ops.op[0]), static_cast<int16_t>(*ops.op[1]), 1, *ops.op[3],
                static_cast<int16_t>(*ops.op[2]));
  return ops.next;
}

// The part presets: reset, or a preset of the second class (row value 1) or the main one.
uint32_t* parts_refresh(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ModelPartPresetReset(SeqObject<FighterObject>(cmd, ops.op[0]));
  return ops.next;
}
uint32_t* parts_preset(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t group = in.half();
  ModelPartApplyPreset(SeqObject<FighterObject>(cmd, ops.op[0]), static_cast<int16_t>(*ops.op[1]),
                       static_cast<uint32_t>(group), static_cast<int32_t>(cmd.arg));
  return in.at;
}

uint32_t* face_reset(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  ChrFaceDataLoad(SeqObject<FighterObject>(cmd, ops.op[0]));
  return ops.next;
}
uint32_t* face_anim_set(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ChrFaceAnimStart(SeqObject<FighterObject>(cmd, ops.op[0]), SeqInt(ops.op[1]));
  return ops.next;
}

// 1 once the face animation has passed its last key (or there is none).
uint32_t* face_anim_step(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const int32_t runs = ChrFaceAnimStep(SeqObject<FighterObject>(cmd, ops.op[0]), nullptr, nullptr);
  SeqSetResult(cmd.thread, runs != 0 ? 0 : 1);
  return ops.next;
}
uint32_t* face_anim_seek(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ChrFaceAnimAt(SeqObject<FighterObject>(cmd, ops.op[0]), SeqInt(ops.op[1]), nullptr, nullptr);
  return ops.next;
}
// A; inline the height and the frames the face node's lift takes to reach it.
uint32_t* face_lift(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t height = in.word(), frames = in.word();
  ChrSetModelLift(SeqObject<FighterObject>(cmd, ops.op[0]), height, frames);
  return in.at;
}

// A fighter, B model: into the first of the eight motion layers without one.
uint32_t* layer_attach(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ChrPropAddModel(reinterpret_cast<FighterObject*>(*ops.op[0]), *ops.op[1]);
  return ops.next;
}

// s 1 the mouth alone, s 0 the eyes alone, any other s the eyes s and the mouth v.
uint32_t* face_patterns(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t s = in.word(), v = in.word();
  FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  if (s == 1) {
    ChrSetFaceTextures(f, -1, v);
  } else if (s == 0) {
    ChrSetFaceTextures(f, v, -1);
  } else {
    ChrSetFaceTextures(f, s, v);
  }
  return in.at;
}

constexpr SeqSubRow kRows[] = {
    {3, 3, operands_only},           {7, 2, operands_only},              {8, 0, looks_default_all},
    {9, 0, look_clear},              {10, kAFromOperand, look_with_default}, {11, kBFromOperand, look_with_default},
    {12, row_word(kPulsePeriod), look_set}, {13, 0, look_pulse},               {14, row_word(kLookA), look_preset},
    {15, row_word(kLookB), look_preset},   {16, row_word(kWord11076), look_set},     {17, row_word(kWord11080), look_set},
    {18, row_word(kWord11096), look_set},  {19, 0, look_ramp},                 {20, 1, operands_only},
    {22, 0, texpack_register},       {23, 0, texpack_release},           {27, 0, node_matrix},
    {30, kAInline, look_with_default}, {31, kBInline, look_with_default},
    {0, 0, list_add},                {4, 0, parts_refresh},              {5, 1, parts_preset},
    {6, 0, parts_preset},            {21, 0, face_reset},                {24, 0, face_anim_set},
    {25, 0, face_anim_step},         {26, 0, face_anim_seek},            {28, 0, face_patterns},
    {1, 0, layer_attach},            {2, 0, parts_show},                 {29, 0, face_lift},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupFighterLooks(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
