// Group 57: the text manager's boxes: opening and closing the manager, its font, boxes with
// one of three styles filled with texts from the script's data, revealed, moved, faded and
// measured, and the relocation of the text tables a script keeps in its data. Box numbers are
// the manager's to check: an operation on a number without a box does nothing.
#include "script/seq_layout_access.h"
#include "ui2d/txt_manager.h"

namespace {

using Values = SeqLayoutValues;

enum : uint32_t { kSizeSelectors = 0, kCountSelectors = 1 };

const TxtMessage* message_at(const SeqCmd& cmd, uint32_t offset) {
  return reinterpret_cast<const TxtMessage*>(PkgDataPtr(cmd.context, offset));
}

// A, then the first word behind it.
struct BoxA {
  int32_t box;
  uint32_t* a;
  Values rest;
};
BoxA box_a(const SeqCmd& cmd) {
  uint32_t* a = nullptr;
  uint32_t* next = SeqOp1(cmd, &a);
  return {static_cast<int32_t>(*a), a, Values{cmd, next}};
}

// A and B fetched together, then the first word behind them.
struct BoxAB {
  int32_t box;
  uint32_t* b;
  Values rest;
};
BoxAB box_ab(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  return {static_cast<int32_t>(*a), b, Values{cmd, next}};
}

template <void (*op)(void)>
uint32_t* manager(const SeqCmd& cmd) {
  op();
  return cmd.pc + 1;
}

template <void (*op)(uint32_t)>
uint32_t* font(const SeqCmd& cmd) {
  BoxA in = box_a(cmd);
  op(*in.a);
  return in.rest.at;
}

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

// The row's arg: the words skipped behind A (or A and B when it is above 8).
uint32_t* probe(const SeqCmd& cmd) {
  if (cmd.arg >= 8) return box_ab(cmd).rest.at + (cmd.arg - 8);
  return box_a(cmd).rest.at + cmd.arg;
}

// The table's entries, the text offset at word 1, are turned into addresses in place: into
// word 2 of three-word entries or over word 1 of two-word entries (the row's arg: the entry's
// words). The whole table lies in user memory; a count of 0 or below relocates nothing.
uint32_t* text_table_relocate(const SeqCmd& cmd) {
  BoxA in = box_a(cmd);
  const auto count = static_cast<int32_t>(*in.a);
  const uint32_t table = SeqWordOf(PkgDataPtr(cmd.context, in.rest.u()));
  if (count <= 0) return in.rest.at;
  const uint32_t words = cmd.arg;
  SeqCheckBytes(cmd, table, uint64_t{4} * words * static_cast<uint32_t>(count));
  uint32_t* entry = SeqAddress(table);
  for (int32_t i = 0; i < count; ++i, entry += words) {
    entry[words - 1] = SeqWordOf(PkgDataPtr(cmd.context, entry[1]));
  }
  return in.rest.at;
}

template <void (*op)(int32_t, uint32_t)>
uint32_t* box_word(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  op(in.box, *in.b);
  return in.rest.at;
}

// The low byte becomes the box's alignment (anchor) or its in-line alignment.
template <void (*op)(int32_t, uint32_t)>
uint32_t* box_byte(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  op(in.box, *in.b & 0xFF);
  return in.rest.at;
}

template <void (*op)(int32_t)>
uint32_t* box_only(const SeqCmd& cmd) {
  BoxA in = box_a(cmd);
  op(in.box);
  return in.rest.at;
}

void set_layer(int32_t box, uint32_t layer) { TxtSetLayer(box, static_cast<int32_t>(layer)); }
void set_line_gap(int32_t box, uint32_t gap) { TxtSetLineGap(box, static_cast<float>(static_cast<int32_t>(gap))); }

uint32_t* box_set_pos(const SeqCmd& cmd) {
  BoxA in = box_a(cmd);
  const float x = in.rest.inline_float();
  TxtSetOrigin(in.box, x, in.rest.inline_float());
  return in.rest.at;
}

// x in B, y in the operand C behind them, both unsigned integers; two words follow.
uint32_t* box_set_pos_reg(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  const uint32_t* y = in.rest.operand();
  TxtSetOrigin(in.box, static_cast<float>(*in.b), static_cast<float>(*y));
  return in.rest.at + 2;
}

uint32_t* box_state_bit(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  *in.b = static_cast<uint32_t>(TxtIsRevealed(in.box));
  return in.rest.at;
}

uint32_t* box_new(const SeqCmd& cmd) {
  BoxA in = box_a(cmd);
  SeqSetResult(cmd.thread, static_cast<uint32_t>(TxtCreateBox(*in.a, 0, in.rest.inline_word())));
  return in.rest.at;
}

uint32_t* box_set_text(const SeqCmd& cmd) {
  BoxA in = box_a(cmd);
  TxtSetText(in.box, message_at(cmd, in.rest.u()));
  return in.rest.at;
}

// Floats w and h, then a word that is not read.
uint32_t* box_set_size(const SeqCmd& cmd) {
  BoxA in = box_a(cmd);
  const float w = in.rest.inline_float(), h = in.rest.inline_float();
  if (TxtBox* box = TxtGetBox(in.box)) {
    box->settings.box_width = w;
    box->settings.box_height = h;
  }
  return in.rest.at + 1;
}

// Seconds in B; an inline colour and one more word.
uint32_t* box_fade(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  TxtFadeBox(in.box, static_cast<int32_t>(*in.b), in.rest.inline_word());
  return in.rest.at + 1;
}

uint32_t* box_blink(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  TxtSetScroll(in.box, static_cast<int32_t>(*in.b), in.rest.inline_word() == 1 ? 1 : 0);
  return in.rest.at;
}

// An unsigned value made a float and an integer again, as the counts are stored.
uint32_t through_float(uint32_t value) {
  const float f = static_cast<float>(value);
  return f >= 4294967296.0f ? UINT32_MAX : static_cast<uint32_t>(f);
}

// Selectors 1 and 3 write the word at B into the property, the others read into it (the
// row's arg: the box's sizes or its counts); a missing box reads -1.
uint32_t* box_prop(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  const uint32_t selector = in.rest.inline_word();
  const bool write = selector == 1 || selector == 3;
  if (write) {
    const uint32_t value = cmd.arg == kCountSelectors ? through_float(*in.b) : *in.b;
    TxtBoxParam(in.box, value, selector, cmd.arg);
  } else {
    *in.b = static_cast<uint32_t>(TxtBoxParam(in.box, 0, selector, cmd.arg));
  }
  return in.rest.at;
}

// C holds the data offset of the inserted text; selector 1 inserts, 2 clears the slot.
uint32_t* box_item(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  const uint32_t* c = in.rest.operand();
  const uint32_t selector = in.rest.inline_word();
  const auto slot = static_cast<int32_t>(*in.b);
  if (selector == 2) TxtClearSlot(in.box, slot);
  if (selector == 1) TxtInsertText(in.box, slot, message_at(cmd, *c));
  return in.rest.at;
}

// B is not read; part k of the current layout carries the box.
uint32_t* box_attach_part(const SeqCmd& cmd) {
  BoxAB in = box_ab(cmd);
  LayoutPart* part = in.rest.part();
  TxtBindBox(in.box, part, in.rest.u());
  return in.rest.at;
}

constexpr SeqSubRow kTextRows[] = {
    {0x00, 0, manager<TxtStart>},           {0x01, 0, manager<TxtStop>},
    {0x02, 0, font<TxtFontLoad>},           {0x03, 0, font<TxtFontRelease>},
    {0x04, 0, nothing},                     {0x05, 0, nothing},
    {0x06, 3, text_table_relocate},         {0x07, 0, nothing},
    {0x08, 2, probe},                       {0x09, 0, nothing},
    {0x0A, 0, nothing},                     {0x0B, 3, text_table_relocate},
    {0x0C, 0, nothing},                     {0x0D, 0, probe},
    {0x0E, 0, box_word<TxtSetColor>},       {0x0F, 0, box_byte<TxtSetAlign>},
    {0x10, 0, box_byte<TxtSetLineAlign>},   {0x11, 0, box_set_pos},
    {0x12, 0, box_state_bit},               {0x13, 0, box_only<TxtRevealAll>},
    {0x14, 0, box_new},                     {0x15, 0, box_only<TxtDeleteBox>},
    {0x16, 0, box_only<TxtClearBox>},       {0x17, 0, box_set_text},
    {0x18, 8, probe},                       {0x19, 0, box_word<set_layer>},
    {0x1A, 0, box_set_size},                {0x1B, 0, box_fade},
    {0x1C, 0, box_blink},                   {0x1D, kSizeSelectors, box_prop},
    {0x1E, kCountSelectors, box_prop},      {0x1F, 0, box_item},
    {0x20, 0, SeqStops},                    {0x21, 0, box_attach_part},
    {0x22, 0, SeqStops},                    {0x23, 0, box_word<set_line_gap>},
    {0x24, 0, box_only<TxtPause>},          {0x25, 0, box_only<TxtResume>},
    {0x26, 0, box_set_pos_reg},             {0x63, 2, text_table_relocate},
};
constexpr SeqSubTable kTextTable = SeqSubTableOf(kTextRows);

}  // namespace

extern "C" uint32_t* SeqGroupTextBoxes(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTextTable, context, thread, pc);
}
