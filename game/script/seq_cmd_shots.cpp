// Group 88: the fighters' scripts fill the shot records of their object slot, from the row
// tables or field by field, fire a shot from them, keep shot sources, count and find their
// shots, aim at one, set the row tables' rows and start or end the shot system. A slot
// outside 0-11, a row outside 0-31, a pair outside 0-3, a source outside 0-7, a register
// outside 0-47, a missing row-table entry or source record and an undefined field selector
// stop the game.
#include "battle/chr_aim_target.h"
#include "battle/shots/shot_kinds.h"
#include "battle/shots/shot_life.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_package.h"
#include "battle/shots/shot_params.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_queries.h"
#include "battle/shots/shot_setup.h"
#include "core/base/math_tables.h"
#include "core/base/seq_numbers.h"
#include "effects/common/eft_rand.h"
#include "render3d/shadow/shadow.h"
#include "script/seq_commands.h"

namespace {

constexpr int32_t kRows = 32;
constexpr int32_t kDefinitionPairs = 4;
constexpr float kHundredth = 0.01f;
constexpr float kAimFrames = 3.0f;
constexpr uint32_t kRegisters = 2 * kSeqRecordWords;  // thread registers, then the header's

FighterObject* fighter_of(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }

// The fighter's slot, which names its records.
int32_t slot_of(const SeqCmd& cmd, const uint32_t* operand) {
  const int32_t slot = SeqObject<FighterObject>(cmd, operand)->slot;
  if (slot < 0 || slot >= kShotSlots) SeqFatal(cmd.context, cmd.pc, "fighter slot outside 0-11");
  return slot;
}

uint32_t* words_of(void* record) { return static_cast<uint32_t*>(record); }
// The parameter record keeps its offsets and speeds as integer hundredths: a float given for
// one is stored as its integer part.
uint32_t hundredths_word(float value) { return static_cast<uint32_t>(SeqTruncate(value)); }
uint32_t float_word(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

// ---- Row-table loads (88/1)

const void* row_entry(const SeqCmd& cmd, bool table_b, int32_t slot, int32_t column) {
  void* entry = table_b ? RowTableBGet(cmd.context, slot, column) : RowTableAGet(cmd.context, slot, column);
  if (entry == nullptr) SeqFatal(cmd.context, cmd.pc, "row table entry missing");
  return entry;
}
void load_definition(const SeqCmd& cmd, int32_t slot, int32_t column) {
  ShotBuildParams(&ShotScratchParams[slot], static_cast<const uint32_t*>(row_entry(cmd, true, slot, column)));
}
void load_parameters(const SeqCmd& cmd, int32_t slot, int32_t column) {
  const auto* source = static_cast<const int32_t*>(row_entry(cmd, false, slot, column));
  ShotCopyParam(&ShotScratchKinds[slot], source, source[0]);
}

// Selector 0: columns cb and ca, both records, and the from-table words cleared; 1: the
// definition from column cb; 2: the parameters from column ca; others nothing.
uint32_t* load_rows(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  const int32_t slot = slot_of(cmd, ops.op[0]);
  switch (selector) {
    case 0: {
      const int32_t cb = in.word(), ca = in.word();
      load_definition(cmd, slot, cb);
      load_parameters(cmd, slot, ca);
      ShotScratchFromTable[0][slot] = ShotScratchFromTable[1][slot] = 0;
      break;
    }
    case 1: load_definition(cmd, slot, in.word()); break;
    case 2: load_parameters(cmd, slot, in.word()); break;
    default: break;
  }
  return in.at;
}

// ---- Firing (88/0)

// The shot's kind set-up, its set and its binding; false when the set-up failed (and freed it).
bool set_up(const SeqCmd& cmd, FighterObject* f, ShotObject* shot, int32_t slot, int32_t tag) {
  ShotParams* definition = &ShotScratchParams[slot];
  shot->set.reaction_ids[2] = tag;
  ShotTaskWork* task = ShotKindSetup(f, ChrGetAimTarget(f), shot, definition, &ShotScratchKinds[slot]);
  if (task == nullptr) return false;
  shot->package = SeqWordOf(cmd.context);
  ShotInitFromDef(shot, task, definition);
  shot->set.reaction_ids[2] = tag;
  shot->words_2824[0] = shot->words_2824[1] = 0;
  ShotBindScript(cmd.context, shot, definition);
  return true;
}

// A shot of the slot's records, loaded first from row column cb (table B) and ca (table A)
// when cb is 0 or more; r19 = r21 = the shot, 0 when none was made or its set-up failed.
uint32_t* fire(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t effect_type = in.word(), effect_number = in.word(), tag = in.word(), cb = in.word(), ca = in.word();
  const int32_t slot = slot_of(cmd, ops.op[0]);
  FighterObject* f = fighter_of(ops.op[0]);
  if (cb >= 0) {
    load_definition(cmd, slot, cb);
    load_parameters(cmd, slot, ca);
  }
  ShotObject* shot = ShotCreate(f, ShotScratchKinds[slot].kind, effect_type, effect_number, *ops.op[1],
                                &ShotScratchParams[slot]);
  if (shot != nullptr && !set_up(cmd, f, shot, slot, tag)) shot = nullptr;
  SeqSetResult(cmd.thread, SeqWordOf(shot));
  return in.at;
}

// ---- Shot sources (88/8)

// The word of script register n: a thread register (0-23) or a header word (24-47).
uint32_t register_value(const SeqCmd& cmd, int32_t n) {
  if (n < 0 || static_cast<uint32_t>(n) >= kRegisters) SeqFatal(cmd.context, cmd.pc, "register outside 0-47");
  if (n < kSeqRecordWords) return cmd.thread->r[n];
  return SeqHeaderOf(cmd.context)->w[n - kSeqRecordWords];
}

const uint32_t* source_part(const SeqCmd& cmd, uint32_t offset, uint32_t bytes) {
  const uint32_t* at = ShotPackageAt(cmd.context, offset, bytes);
  if (at == nullptr) SeqFatal(cmd.context, cmd.pc, "shot source record outside the package");
  return at;
}

// Source i of the fighter = the definition at data offset d, its records built; the
// definition's owner and model words take the registers its words +4 and +8 name.
uint32_t* shot_source(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t index = in.word();
  const uint32_t offset = static_cast<uint32_t>(in.word());
  if (fighter_of(ops.op[0]) == nullptr) return in.at;
  const int32_t slot = slot_of(cmd, ops.op[0]);
  if (index < 0 || index >= kShotSourcesPerFighter) SeqFatal(cmd.context, cmd.pc, "shot source outside 0-7");
  const uint32_t* at = source_part(cmd, offset, sizeof(ShotSpawnRecord));
  auto* record = reinterpret_cast<ShotSpawnRecord*>(const_cast<uint32_t*>(at));
  ShotSource* sources = ShotSourcesOf(slot);
  if (sources == nullptr) SeqFatal(cmd.context, cmd.pc, "no memory for the shot sources");
  ShotSource& source = sources[index];
  source.record = record;
  ShotBuildParams(&source.definition, source_part(cmd, record->params_offset, kShotSourceBytes));
  const uint32_t* block = source_part(cmd, record->kinds_offset, static_cast<uint32_t>(ShotKindBytes(record->kind)));
  ShotCopyParam(&source.parameters, block, record->kind);
  record->owner = register_value(cmd, record->owner_index);
  record->model = register_value(cmd, record->model_index);
  return in.at;
}

// ---- Field selectors (88/2 and 88/3)

enum FieldMode : uint8_t { kStore, kScaled, kOr, kAdd, kUndefined, kFlagged, kPair, kClear, kRandomAngles,
                           kRandomFirst, kRandomThree, kAddFloats };
struct Field {
  uint8_t offset;     // bytes into the record
  uint8_t count;      // value words
  FieldMode mode;
  uint8_t offset_2 = 0;  // a second run of words (0x22: +192, +196; 3/6: +88 ...)
  uint8_t count_2 = 0;
};

// The definition record's selectors 0-0x28.
constexpr Field kDefinitionFields[] = {
    {0, 1, kStore},    {12, 1, kStore},   {16, 1, kStore},   {20, 1, kStore},   {8, 1, kStore},
    {4, 1, kStore},    {48, 1, kStore},   {0, 0, kUndefined}, {116, 2, kStore}, {124, 3, kStore},
    {152, 2, kFlagged}, {0, 0, kUndefined}, {200, 3, kPair},  {232, 1, kStore},  {232, 0, kClear},
    {160, 1, kStore},  {168, 1, kStore},  {96, 2, kScaled},  {104, 2, kScaled}, {112, 1, kStore},
    {24, 1, kStore},   {28, 1, kStore},   {32, 1, kStore},   {36, 1, kStore},   {40, 1, kStore},
    {44, 1, kStore},   {52, 1, kStore},   {56, 1, kStore},   {144, 1, kStore},  {0, 0, kUndefined},
    {148, 1, kStore},  {136, 2, kStore},  {76, 5, kStore},   {172, 4, kStore},  {172, 4, kStore, 192, 2},
    {60, 1, kStore},   {12, 1, kOr},      {48, 1, kAdd},     {64, 1, kStore},   {68, 1, kStore},
    {72, 1, kStore},
};

// The parameter record's selectors 0-9.
constexpr Field kParameterFields[] = {
    {4, 4, kStore},         {20, 5, kStore}, {20, 9, kRandomAngles}, {40, 1, kStore}, {48, 4, kStore},
    {48, 5, kRandomFirst},  {72, 3, kStore, 88, 3}, {8, 3, kAddFloats}, {64, 2, kStore}, {4, 7, kRandomThree},
};

constexpr uint32_t kDefinitionFlagBit = 0x8;  // OR-ed into +16 by selector 0x0A

void store_run(uint32_t* record, uint32_t offset, uint32_t count, SeqInline& in) {
  for (uint32_t i = 0; i < count; ++i) record[offset / 4 + i] = static_cast<uint32_t>(in.word());
}

// Writes the field's values into the record; `in` ends behind them.
void write_field(const SeqCmd& cmd, uint32_t* record, const Field& field, SeqInline& in) {
  uint32_t* at = record + field.offset / 4;
  switch (field.mode) {
    case kStore:
      store_run(record, field.offset, field.count, in);
      store_run(record, field.offset_2, field.count_2, in);
      return;
    case kScaled:
      for (uint32_t i = 0; i < field.count; ++i) at[i] = float_word(in.real() * kHundredth);
      return;
    case kOr: *at |= static_cast<uint32_t>(in.word()); return;
    case kAdd: *at += static_cast<uint32_t>(in.word()); return;
    case kFlagged:
      store_run(record, field.offset, field.count, in);
      record[16 / 4] |= kDefinitionFlagBit;
      return;
    case kPair: {
      const int32_t n = in.word();
      const uint32_t a = static_cast<uint32_t>(in.word()), b = static_cast<uint32_t>(in.word());
      if (n < 0 || n >= kDefinitionPairs) SeqFatal(cmd.context, cmd.pc, "definition pair outside 0-3");
      at[2 * n] = a;
      at[2 * n + 1] = b;
      return;
    }
    case kClear: *at = 0; return;
    case kRandomAngles:
      *at = static_cast<uint32_t>(in.word());
      for (uint32_t i = 1; i <= 4; ++i) {
        const int32_t lo = in.word(), hi = in.word();
        at[i] = static_cast<uint32_t>(EftRandInt(lo, hi));
      }
      return;
    case kRandomFirst: {
      const float lo = in.real(), hi = in.real();
      *at = hundredths_word(effect_rand(lo, hi));
      store_run(record, field.offset + 4, 3, in);
      return;
    }
    case kRandomThree:
      *at = static_cast<uint32_t>(in.word());
      for (uint32_t i = 1; i <= 3; ++i) {
        const float lo = in.real(), hi = in.real();
        at[i] = hundredths_word(effect_rand(lo, hi));
      }
      return;
    case kAddFloats:
      for (uint32_t i = 0; i < field.count; ++i) {
        at[i] = hundredths_word(static_cast<float>(static_cast<int32_t>(at[i])) + in.real());
      }
      return;
    case kUndefined: break;
  }
  SeqFatal(cmd.context, cmd.pc, "undefined shot field selector");
}

template <size_t N>
uint32_t* field_command(const SeqCmd& cmd, const Field (&fields)[N], uint32_t* record_of_slot0, uint32_t record_words) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const uint32_t selector = static_cast<uint32_t>(in.word());
  const int32_t slot = slot_of(cmd, ops.op[0]);
  if (selector >= N) SeqFatal(cmd.context, cmd.pc, "undefined shot field selector");
  write_field(cmd, record_of_slot0 + record_words * static_cast<uint32_t>(slot), fields[selector], in);
  return in.at;
}
uint32_t* definition_field(const SeqCmd& cmd) {
  return field_command(cmd, kDefinitionFields, words_of(ShotScratchParams), kShotParamsBytes / 4);
}
uint32_t* parameter_field(const SeqCmd& cmd) {
  return field_command(cmd, kParameterFields, words_of(ShotScratchKinds), kShotKindParamsBytes / 4);
}

// ---- Shots

// The heading from the fighter to where the shot stood three frames ago: the 16-bit angle of
// atan2(d.x, d.z).
uint32_t* aim_angle(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const FighterObject* f = SeqObject<FighterObject>(cmd, ops.op[0]);
  const ShotObject* shot = SeqObject<ShotObject>(cmd, ops.op[1]);
  const float back = shot->speed * kAimFrames;
  const SdkVec3 d{shot->position.x - shot->direction.x * back - f->position[0],
                  shot->position.y - shot->direction.y * back - f->position[1],
                  shot->position.z - shot->direction.z * back - f->position[2]};
  const SdkVec3 swapped{d.z, d.y, d.x};
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(MathAngleXZ(&swapped));
  return ops.next;
}

uint32_t* shot_word(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  ShotObject* shot = SeqObject<ShotObject>(cmd, ops.op[0]);
  memcpy(&shot->contact_factor, ops.op[1], sizeof(uint32_t));
  return ops.next;
}

// 88/6 and 88/7: selector 0 makes the array at the data word the row.
uint32_t* row_set(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word();
  const auto* data = reinterpret_cast<const int32_t*>(PkgDataPtr(cmd.context, static_cast<uint32_t>(in.word())));
  if (selector != 0) return in.at;
  const int32_t row = SeqInt(ops.op[0]);
  if (row < 0 || row >= kRows) SeqFatal(cmd.context, cmd.pc, "row outside 0-31");
  cmd.arg == 0 ? RowTableBSet(row, data) : RowTableASet(row, data);
  return in.at;
}

uint32_t* count_kind(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const int32_t kind = in.word();
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(ShotCountByValue(fighter_of(ops.op[0]), kind));
  return in.at;
}

// 88/9: the fighter's live shots it owns; the inline word is not read.
uint32_t* count_live(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  cmd.thread->r[kSeqResult] = static_cast<uint32_t>(ShotCountLive(fighter_of(ops.op[0])));
  return ops.next + 1;
}

// 88/11: the shot's word +60 when the fighter has a shot of the id (r19 else unchanged);
// 88/12: the shot, or 0.
uint32_t* by_id(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqInline in{ops.next};
  const ShotObject* shot = ShotFindById(fighter_of(ops.op[0]), in.word());
  if (cmd.arg == 1) {
    cmd.thread->r[kSeqResult] = SeqWordOf(shot);
  } else if (shot != nullptr) {
    cmd.thread->r[kSeqResult] = shot->model;
  }
  return in.at;
}

using SystemOp = void (*)();
constexpr SystemOp kSystemOps[] = {ShotPoolInit, ShotResetAll};
uint32_t* system_op(const SeqCmd& cmd) {
  kSystemOps[cmd.arg]();
  return cmd.pc + 1;
}

constexpr SeqSubRow kRowsTable[] = {
    {0, 0, fire},         {1, 0, load_rows},    {2, 0, definition_field}, {3, 0, parameter_field},
    {4, 0, aim_angle},    {5, 0, shot_word},    {6, 0, row_set},          {7, 1, row_set},
    {8, 0, shot_source},  {9, 0, count_live},   {10, 0, count_kind},      {11, 0, by_id},
    {12, 1, by_id},       {0x14, 0, system_op}, {0x15, 1, system_op},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRowsTable);

}  // namespace

extern "C" uint32_t* SeqGroupShots(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
