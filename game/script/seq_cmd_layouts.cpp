// Groups 40, 41, 42 and 51: a 2D script's layout and text table. Group 40 creates and frees
// them, loads the texture packs the layout draws from, sets up the font texture and picks the
// current part; 41 branches on two values; 42 does arithmetic on the text table and on the
// one shared array; 51 moves words between the script's registers and the text table.
#include "core/base/game_rand.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "script/seq_layout_access.h"
#include "core/base/seq_numbers.h"
#include "sdk/string.h"
#include "text/text_draw.h"
#include "ui2d/draw2d.h"
#include "ui2d/font.h"
#include "ui2d/layout.h"
#include "ui2d/tex_packs.h"
#include "ui2d/ui2d_script.h"

namespace {

// The text-table entry that receives a word read from the shared array (codes 3 and 7 of
// shared_array); those instructions carry no destination of their own.
constexpr uint32_t kArrayResultEntry = 240;
// The ellipsis character as a zero-terminated 16-bit string, for glyph_cache_reset.
constexpr uint16_t kEllipsis[] = {0x2026, 0};

// These two only step over their words, one or two, so that scripts using the sub-codes stay in
// step.
uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }
uint32_t* skip_word(const SeqCmd& cmd) { return cmd.pc + 2; }

// ---- group 40, layout and texture set-up

uint32_t* word_table_new(const SeqCmd& cmd) {
  // The entry count sits in the command word itself, so the instruction is one word long. The old
  // table is freed first and its contents are not carried over.
  SeqBindings* bindings = SeqBindingsOf(cmd);
  SeqBlockFree(bindings->text_table);
  bindings->text_table = SeqWordTableNew(SeqHalf23(cmd.pc));
  return cmd.pc + 1;
}

uint32_t* layout_new(const SeqCmd& cmd) {
  SeqBindings* bindings = SeqBindingsOf(cmd);
  // The previous layout is freed before the new one is made, so pointers into its parts must not
  // be kept across this command.
  LytFreeBlock(bindings->layout);
  Layout* layout = LytCreate(SeqHalf23(cmd.pc));
  bindings->layout = layout;
  // Starts one past the last part: 8 for a layout of 8 parts, whose highest selectable index is 7.
  // A failed creation gives 0.
  bindings->layout_word = layout != nullptr ? layout->count : 0;
  return cmd.pc + 1;
}

uint32_t* word_table_free(const SeqCmd& cmd) {
  SeqBindings* bindings = SeqBindingsOf(cmd);
  SeqBlockFree(bindings->text_table);
  // Cleared because word_table_new and this command both free whatever the field holds; a stale
  // pointer would be freed twice.
  bindings->text_table = nullptr;
  return cmd.pc + 1;
}

uint32_t* layout_free(const SeqCmd& cmd) {
  SeqBindings* bindings = SeqBindingsOf(cmd);
  LytFreeBlock(bindings->layout);
  // Cleared for the same reason as the text table. layout_word keeps its value until the next
  // layout_new or part_select.
  bindings->layout = nullptr;
  return cmd.pc + 1;
}

uint32_t* layout_reset_parts(const SeqCmd& cmd) {
  LytResetParts(SeqLayoutOf(cmd));
  return cmd.pc + 1;
}

// A pack that cannot be loaded or registered is skipped silently. The library loads every pack
// with its own resource flags.
void load_pack(const char* name, uint32_t id) { TexLoadAndRegister(name, id); }

// Inline id, then (the row's arg 1) an inline flags word, then the name.
uint32_t* tex_pack_load(const SeqCmd& cmd) {
  // With arg 1 the name starts one word later, behind the flags word, which is stepped over and
  // not read.
  uint32_t* name = cmd.pc + 2 + cmd.arg;
  load_pack(reinterpret_cast<const char*>(name), cmd.pc[1]);
  return SeqSkipText(name);
}

// The name in the operand, the id inline behind it.
uint32_t* tex_pack_load_reg(const SeqCmd& cmd) {
  // The operand holds the address of the name, so this form has no text to skip and ends right
  // behind the id.
  uint32_t* name = nullptr;
  uint32_t* next = SeqOp1(cmd, &name);
  load_pack(SeqTextAt(*name), *next);
  return next + 1;
}

uint32_t* tex_pack_release(const SeqCmd& cmd) {
  // The id is the raw inline word, not a value resolved through SeqValueOf.
  TexReleasePack(static_cast<int32_t>(cmd.pc[1]));
  return cmd.pc + 2;
}

uint32_t* tex_images_clear(const SeqCmd& cmd) {
  TexClearImages(cmd.pc[1]);
  return cmd.pc + 2;
}

uint32_t* part_update_now(const SeqCmd& cmd) {
  // k serves twice: it finds the part and is passed on as the part's index. The update covers one
  // step of kSeqFrameStep for this part alone.
  const int32_t k = SeqIntOf(cmd, cmd.pc + 1);
  LayoutPart* part = SeqPartOf(cmd, k);
  LytPartUpdateIn(SeqLayoutOf(cmd), cmd.context, part, k, kSeqFrameStep, 0);
  return cmd.pc + 2;
}

// The operand's word is the address of the texture dictionary. The two value words go to the
// library in reverse: the second is its first argument.
uint32_t* tex_slot_register(const SeqCmd& cmd) {
  uint32_t* pack = nullptr;
  uint32_t* next = SeqOp1(cmd, &pack);
  TexRegisterEmpty(SeqIntOf(cmd, next + 1), SeqValueOf(cmd, next), reinterpret_cast<TexDict*>(*pack));
  return next + 2;
}

uint32_t* tex_image_by_name(const SeqCmd& cmd) {
  // The name lies inline behind two value words, and SeqSkipText finds the instruction after it.
  uint32_t* name = cmd.pc + 3;
  TexImageByName(SeqValueOf(cmd, cmd.pc + 1), SeqIntOf(cmd, cmd.pc + 2), reinterpret_cast<const char*>(name));
  return SeqSkipText(name);
}

uint32_t* part_select(const SeqCmd& cmd) {
  const Layout* layout = SeqLayoutOf(cmd);
  // Clamps instead of failing. With 8 parts, 12 selects 7 and -3 selects 0. The upper bound is
  // applied first: an empty layout turns k into -1, which the second test lifts to 0. 64 bits keep
  // the signed index and the unsigned count comparable.
  int64_t k = SeqIntOf(cmd, cmd.pc + 1);
  if (k >= int64_t{layout->count}) k = int64_t{layout->count} - 1;
  if (k < 0) k = 0;
  SeqBindingsOf(cmd)->layout_word = static_cast<uint32_t>(k);
  return cmd.pc + 2;
}

// Fetches the value and drops it, so the script sees no result.
uint32_t* text_probe(const SeqCmd& cmd) {
  SeqValueOf(cmd, cmd.pc + 1);
  return cmd.pc + 2;
}

// Fetches the operand for the sake of the returned position alone.
uint32_t* reg_probe(const SeqCmd& cmd) {
  uint32_t* operand = nullptr;
  return SeqOp1(cmd, &operand);
}

uint32_t* draw2d_pool_new(const SeqCmd& cmd) {
  Draw2dPoolNew(SeqValueOf(cmd, cmd.pc + 1));
  return cmd.pc + 2;
}

uint32_t* draw2d_pool_free(const SeqCmd& cmd) {
  Draw2dPoolFree();
  return cmd.pc + 1;
}

// Only the bindings of a live script task or of a live 2D program instance may be borrowed.
bool is_live_bindings(const SeqBindings* bindings) {
  // The value comes from a script, so nothing may be read through it until it is known to be live.
  if (bindings == nullptr) return false;
  const uint32_t address = SeqWordOf(bindings);
  // Steps back from the bindings member to the start of the task that would contain it. This is
  // plain arithmetic on a guess; TaskIsLive has to confirm it before the header is read.
  const uint32_t task = address - __builtin_offsetof(SeqTask, bindings);
  if (TaskIsLive(SeqAddress(task))) {
    // The header lies directly in front of the task. A live task of another kind does not count
    // and falls through to the instance test.
    const auto* header = reinterpret_cast<const TaskHeader*>(task - sizeof(TaskHeader));
    if (header->kind == 2) return true;
  }
  // The same step back, now assuming that the bindings belong to a 2D program instance.
  const uint32_t instance = address - __builtin_offsetof(Ui2dScriptInstance, binding);
  return Ui2dScriptIsLive(reinterpret_cast<const Ui2dScriptInstance*>(instance)) != 0;
}

uint32_t* bindings_borrow(const SeqCmd& cmd) {
  uint32_t* operand = nullptr;
  uint32_t* next = SeqOp1(cmd, &operand);
  auto* bindings = reinterpret_cast<SeqBindings*>(*operand);
  // Tested before either pointer below changes.
  if (!is_live_bindings(bindings)) SeqFatal(cmd.context, cmd.pc, "not the bindings of a live script");
  // There is one slot for the saved bindings, so borrows must not be nested: after two in a row, a
  // restore brings back the first borrowed bindings and not the script's own. The save has to come
  // before the switch.
  SeqLayoutShared.saved_bindings = SeqCurBindings;
  SeqCurBindings = bindings;
  return next;
}

uint32_t* bindings_restore(const SeqCmd& cmd) {
  SeqCurBindings = SeqLayoutShared.saved_bindings;
  return cmd.pc + 1;
}

uint32_t* part_link_now(const SeqCmd& cmd) {
  LytPartRefresh(SeqPartOf(cmd, SeqIntOf(cmd, cmd.pc + 1)));
  return cmd.pc + 2;
}

// This word lives in SeqLayoutShared, outside the bindings, so borrowing or restoring them does
// not change what shared_word_get returns.
uint32_t* shared_word_set(const SeqCmd& cmd) {
  SeqLayoutShared.shared_word = SeqValueOf(cmd, cmd.pc + 1);
  return cmd.pc + 2;
}

uint32_t* shared_word_get(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqLayoutShared.shared_word);
  return cmd.pc + 1;
}

// Takes three raw inline words and is four words long.
uint32_t* font_texture_init(const SeqCmd& cmd) {
  FontTextureInit(static_cast<int>(cmd.pc[1]), cmd.pc[2], static_cast<int>(cmd.pc[3]));
  return cmd.pc + 4;
}

uint32_t* font_texture_release(const SeqCmd& cmd) {
  FontTextureRelease();
  return cmd.pc + 1;
}

uint32_t* glyph_cache_reset(const SeqCmd& cmd) {
  // The reset has to come first, since the ellipsis is meant to be in the cache afterwards.
  FontCacheReset();
  FontCacheGlyphs(kEllipsis);
  return cmd.pc + 1;
}

uint32_t* glyph_cache_data_text(const SeqCmd& cmd) {
  GlyphCacheDataText(reinterpret_cast<const char*>(PkgDataPtr(cmd.context, cmd.pc[1])));
  return cmd.pc + 2;
}

// Selector 0: a data word; 1: a value holding the text's address; any other would run the
// same instruction for ever.
uint32_t* glyph_cache_text(const SeqCmd& cmd) {
  const uint32_t selector = SeqHalf23(cmd.pc);
  if (selector > 1) return SeqStops(cmd);
  const char* text = selector == 0 ? reinterpret_cast<const char*>(PkgDataPtr(cmd.context, cmd.pc[1]))
                                   : SeqTextAt(SeqValueOf(cmd, cmd.pc + 1));
  GlyphCacheText(text);
  return cmd.pc + 2;
}

// A null address counts as empty, like a text whose first byte is zero; the null test must stay in
// front of the read.
uint32_t* text_is_empty(const SeqCmd& cmd) {
  const char* text = SeqTextAt(SeqValueOf(cmd, cmd.pc + 1));
  SeqSetResult(cmd.thread, text == nullptr || text[0] == '\0' ? 1 : 0);
  return cmd.pc + 2;
}

// Sub-codes are stored in the rows and need not be contiguous. 0x0E and 0x11 run the same handler,
// and 0x05 and 0x16 differ only in the flags word that their arg accounts for.
constexpr SeqSubRow kLayoutRows[] = {
    {0x00, 0, word_table_new},       {0x01, 0, layout_new},          {0x02, 0, word_table_free},
    {0x03, 0, layout_free},          {0x04, 0, layout_reset_parts},  {0x05, 0, tex_pack_load},
    {0x06, 0, tex_pack_release},     {0x07, 0, tex_images_clear},    {0x08, 0, part_update_now},
    {0x09, 0, tex_slot_register},    {0x0A, 0, tex_image_by_name},   {0x0B, 0, part_select},
    {0x0C, 0, text_probe},           {0x0D, 0, reg_probe},           {0x0E, 0, tex_pack_load_reg},
    {0x0F, 0, skip_word},            {0x10, 0, nothing},             {0x11, 0, tex_pack_load_reg},
    {0x12, 0, draw2d_pool_new},      {0x13, 0, draw2d_pool_free},    {0x14, 0, bindings_borrow},
    {0x15, 0, bindings_restore},     {0x16, 1, tex_pack_load},       {0x17, 0, part_link_now},
    {0x18, 0, nothing},              {0x19, 0, nothing},             {0x1E, 0, shared_word_set},
    {0x1F, 0, shared_word_get},      {0x3C, 0, font_texture_init},   {0x3D, 0, font_texture_release},
    {0x3E, 0, glyph_cache_reset},    {0x3F, 0, glyph_cache_data_text}, {0x40, 0, glyph_cache_text},
    {0x41, 0, text_is_empty},
};
constexpr SeqSubTable kLayoutTable = SeqSubTableOf(kLayoutRows);

// ---- group 41, layout branch: first word, target, a, b; both values read before deciding

uint32_t* lyt_jump(const SeqCmd& cmd) {
  // Read as signed, so -1 is less than 1. They are read for the unconditional arg 0 as well, which
  // has the same four-word length.
  const int32_t a = SeqIntOf(cmd, cmd.pc + 2), b = SeqIntOf(cmd, cmd.pc + 3);
  bool taken = true;
  switch (cmd.arg) {
    case 1: taken = a == b; break;
    case 2: taken = a != b; break;
    case 3: taken = a < b; break;
    case 4: taken = a <= b; break;
    case 5: taken = a > b; break;
    case 6: taken = a >= b; break;
    // Here b is a mask: with a 6, a mask of 4 makes case 7 jump, and a mask of 1 makes case 8
    // jump.
    case 7: taken = (a & b) != 0; break;
    case 8: taken = (a & b) == 0; break;
    default: break;
  }
  // The target word is looked at only when the jump is taken; otherwise control goes on behind b.
  return taken ? SeqCodeUnrounded(cmd, cmd.pc[1]) : cmd.pc + 4;
}

constexpr SeqSubRow kJumpRows[] = {
    {0, 0, lyt_jump}, {1, 1, lyt_jump}, {2, 2, lyt_jump}, {3, 3, lyt_jump}, {4, 4, lyt_jump},
    {5, 5, lyt_jump}, {6, 6, lyt_jump}, {7, 7, lyt_jump}, {8, 8, lyt_jump},
};
constexpr SeqSubTable kJumpTable = SeqSubTableOf(kJumpRows);

// ---- group 42, word-table arithmetic: T[d] op b, 32-bit signed and wrapping

enum VarOp : uint8_t { kSet, kAdd, kSub, kAnd, kOr, kMul, kDiv, kMod };

// Works on unsigned words because signed overflow is undefined in C++: 0x7FFFFFFF + 1 gives
// 0x80000000, the wrapped signed result. The low 32 bits of sums, differences and products are the
// same either way.
uint32_t apply(VarOp op, uint32_t t, uint32_t b) {
  switch (op) {
    case kSet: return b;
    case kAdd: return t + b;
    case kSub: return t - b;
    case kAnd: return t & b;
    case kOr: return t | b;
    case kMul: return t * b;
    // Division does depend on the sign, so both sides are made signed first; as unsigned words, -7
    // divided by 2 would give 2147483644.
    case kDiv: return static_cast<uint32_t>(SeqDivide(static_cast<int32_t>(t), static_cast<int32_t>(b)));
    default: return static_cast<uint32_t>(SeqRemainder(static_cast<int32_t>(t), static_cast<int32_t>(b)));
  }
}

// The row's arg is the VarOp, so the arg column of kVarRows must match the enum. kSet goes through
// the same path and ignores the old word.
uint32_t* var_op(const SeqCmd& cmd) {
  uint32_t* t = SeqIndexedEntry(cmd, cmd.pc + 1);
  *t = apply(static_cast<VarOp>(cmd.arg), *t, SeqValueOf(cmd, cmd.pc + 2));
  return cmd.pc + 3;
}

uint32_t* var_neg(const SeqCmd& cmd) {
  // The second word yields the index of the source entry, not the number to negate. Subtracting
  // from an unsigned zero is defined for each input; 0x80000000 stays as it is.
  uint32_t* t = SeqIndexedEntry(cmd, cmd.pc + 1);
  *t = 0u - *SeqEntryOf(cmd, SeqIntOf(cmd, cmd.pc + 2));
  return cmd.pc + 3;
}

uint32_t* var_set_indexed(const SeqCmd& cmd) {
  // Stores to T[d + i]: with d 10 and i 3, entry 13. The sum is made in 64 bits so that a large i
  // cannot wrap round to a low entry before SeqEntryOf gets it.
  const int64_t d = SeqTextIndex(cmd.pc + 1);
  *SeqEntryOf(cmd, d + SeqIntOf(cmd, cmd.pc + 2)) = SeqValueOf(cmd, cmd.pc + 3);
  return cmd.pc + 4;
}

uint32_t* var_get_indexed(const SeqCmd& cmd) {
  uint32_t* t = SeqIndexedEntry(cmd, cmd.pc + 1);
  // The mirror of var_set_indexed, with the destination first, then the base index and the offset.
  const int64_t i = SeqTextIndex(cmd.pc + 2);
  *t = *SeqEntryOf(cmd, i + SeqIntOf(cmd, cmd.pc + 3));
  return cmd.pc + 4;
}

// game_rand() mod 0 is 0.
uint32_t* var_random(const SeqCmd& cmd) {
  uint32_t* t = SeqIndexedEntry(cmd, cmd.pc + 1);
  const int32_t b = SeqIntOf(cmd, cmd.pc + 2);
  // Drawn before the test for zero, so the generator advances once per command whatever b is.
  const auto draw = static_cast<int32_t>(game_rand());
  *t = b == 0 ? 0 : static_cast<uint32_t>(SeqRemainder(draw, b));
  return cmd.pc + 3;
}

// Word i of the word array at `base`, inside user memory (counted in 64 bits).
uint32_t* array_word(const SeqCmd& cmd, uint32_t base, int32_t i) {
  // i may be negative: base 0x1000 with i -1 gives 0xFFC. In 32 bits an i of 0x40000000 would wrap
  // back to the base itself.
  const int64_t at = int64_t{base} + 4 * int64_t{i};
  // Has to precede the narrowing casts below, which would hide an address out of range.
  if (at < 0 || at > int64_t{UINT32_MAX}) SeqFatal(cmd.context, cmd.pc, "word outside user memory");
  SeqCheckBytes(cmd, static_cast<uint32_t>(at), 4);
  return SeqAddress(static_cast<uint32_t>(at));
}

uint32_t* data_table_get(const SeqCmd& cmd) {
  // The value picks a piece of package data, whose address becomes the base of a word array; the
  // word found goes to the thread's result.
  const uint32_t table = SeqWordOf(PkgDataPtr(cmd.context, SeqValueOf(cmd, cmd.pc + 1)));
  SeqSetResult(cmd.thread, *array_word(cmd, table, SeqIntOf(cmd, cmd.pc + 2)));
  return cmd.pc + 3;
}

// The shared array's word i; an index outside the array stops the game.
uint32_t* shared_at(const SeqCmd& cmd, int64_t i) {
  // The 64-bit index arrives unwrapped, so negative and oversized sums are both caught here.
  if (i < 0 || i >= int64_t{SeqLayoutShared.shared_count}) SeqFatal(cmd.context, cmd.pc, "index outside the shared array");
  return &SeqLayoutShared.shared_array[i];
}

// Code 0: an array of v1 words when there is none; none for v1 <= 0 or beyond the heap.
void shared_new(int32_t words) {
  // An existing array is kept, with its size and contents; a script has to free it before it can
  // get another size.
  if (SeqLayoutShared.shared_array != nullptr || words <= 0) return;
  // Counted in 64 bits: 0x40000000 words make 4 GiB, which would be 0 in 32 bits and pass as a
  // tiny request.
  const uint64_t bytes = uint64_t{4} * static_cast<uint32_t>(words);
  if (bytes > UINT32_MAX) return;
  auto* array = static_cast<uint32_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (array == nullptr) return;
  memset(array, 0, static_cast<uint32_t>(bytes));
  // Pointer and count are set together, after the clearing. The early returns above leave both
  // untouched.
  SeqLayoutShared.shared_array = array;
  SeqLayoutShared.shared_count = static_cast<uint32_t>(words);
}

// Can be run with no array. Resetting both fields lets shared_new allocate again and leaves no
// index valid.
void shared_free() {
  if (SeqLayoutShared.shared_array != nullptr) HeapFree(&MainHeap, SeqLayoutShared.shared_array);
  SeqLayoutShared.shared_array = nullptr;
  SeqLayoutShared.shared_count = 0;
}

// The instruction's length in words by code; codes 2 to 10 advance by it without an array.
constexpr uint8_t kSharedWords[] = {2, 1, 3, 2, 3, 3, 4, 3, 4, 4, 1};

uint32_t* shared_array(const SeqCmd& cmd) {
  const uint32_t code = SeqHalf23(cmd.pc);
  // Guards the table lookup below; sizeof equals the number of codes because the entries are
  // single bytes.
  if (code >= sizeof kSharedWords) SeqFatal(cmd.context, cmd.pc, "unknown shared-array code");
  uint32_t* next = cmd.pc + kSharedWords[code];
  if (code == 0) {
    shared_new(SeqIntOf(cmd, cmd.pc + 1));
    return next;
  }
  if (code == 1) {
    shared_free();
    return next;
  }
  // Without an array the operands are not even evaluated; the script simply goes on.
  if (SeqLayoutShared.shared_array == nullptr) return next;
  if (code == 10) {
    // The product fits 32 bits, since shared_new refuses sizes beyond that.
    memset(SeqLayoutShared.shared_array, 0, 4 * SeqLayoutShared.shared_count);
    return next;
  }
  // Codes 2-5 address S[v1], 6-9 S[v1 + v2]; the last value is the operand.
  const bool offset = code >= 6;
  // Widened before v2 is added, so the sum reaches shared_at without wrapping.
  int64_t i = SeqIntOf(cmd, cmd.pc + 1);
  if (offset) i += SeqIntOf(cmd, cmd.pc + 2);
  // For the loading codes 3 and 7 this already points at the next instruction; it is not
  // dereferenced for them.
  const uint32_t* operand = cmd.pc + (offset ? 3 : 2);
  // Folds both addressing forms onto four operations: 2 and 6 store, 3 and 7 load, 4 and 8 add, 5
  // and 9 subtract. Code 8 gives (8 - 2) % 4 = 2, the addition.
  switch ((code - 2) % 4) {
    case 0: *shared_at(cmd, i) = SeqValueOf(cmd, operand); break;
    case 1: *SeqEntryOf(cmd, kArrayResultEntry) = *shared_at(cmd, i); break;
    case 2: *shared_at(cmd, i) += SeqValueOf(cmd, operand); break;
    default: *shared_at(cmd, i) -= SeqValueOf(cmd, operand); break;
  }
  return next;
}

constexpr SeqSubRow kVarRows[] = {
    {0x00, kSet, var_op},  {0x01, kAdd, var_op},          {0x02, kSub, var_op},          {0x03, kAnd, var_op},
    {0x04, kOr, var_op},   {0x05, kMul, var_op},          {0x06, kDiv, var_op},          {0x07, kMod, var_op},
    {0x08, 0, var_neg},    {0x14, 0, var_set_indexed},    {0x15, 0, var_get_indexed},    {0x16, 0, var_random},
    {0x17, 0, data_table_get}, {0x19, 0, shared_array},
};
constexpr SeqSubTable kVarTable = SeqSubTableOf(kVarRows);

// ---- group 51, registers and the text table: A fetched, then an index word k

uint32_t* var_move(const SeqCmd& cmd) {
  // `a` points at the operand's word, so it can be read or written. Args 0 and 1 copy a whole word
  // to and from the table.
  uint32_t* a = nullptr;
  uint32_t* next = SeqOp1(cmd, &a);
  uint32_t* t = SeqIndexedEntry(cmd, next);
  switch (cmd.arg) {
    case 0: *t = *a; break;
    case 1: *a = *t; break;
    // Loads 16 bits with their sign: 0xFFFE becomes 0xFFFFFFFE.
    case 2: *t = static_cast<uint32_t>(int32_t{*reinterpret_cast<const int16_t*>(a)}); break;
    // Stores the low half only; the other two bytes of the word at `a` are kept.
    default: *reinterpret_cast<uint16_t*>(a) = static_cast<uint16_t>(*t); break;
  }
  return next + 1;
}

// A holds the address of a word array; the words behind it are the destination entry and the
// index, which array_word checks.
uint32_t* var_from_array(const SeqCmd& cmd) {
  uint32_t* a = nullptr;
  uint32_t* next = SeqOp1(cmd, &a);
  uint32_t* t = SeqIndexedEntry(cmd, next);
  *t = *array_word(cmd, *a, SeqIntOf(cmd, next + 1));
  return next + 2;
}

// Adds a byte offset with 32-bit wrap. It is not multiplied by 4, unlike the index in array_word.
uint32_t* reg_offset(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *b = *a + SeqValueOf(cmd, next);
  return next + 1;
}

uint32_t* array_store(const SeqCmd& cmd) {
  uint32_t* a = nullptr;
  uint32_t* next = SeqOp1(cmd, &a);
  // The value word comes before the index word. It is fetched first, ahead of the address check.
  const uint32_t v = SeqValueOf(cmd, next);
  *array_word(cmd, *a, SeqIntOf(cmd, next + 1)) = v;
  return next + 2;
}

// The arg matters for var_move alone, where it picks the direction and width.
constexpr SeqSubRow kRegRows[] = {
    {0, 0, var_move}, {1, 1, var_move}, {2, 2, var_move}, {3, 3, var_move},
    {4, 0, var_from_array}, {5, 0, reg_offset}, {6, 0, array_store},
};
constexpr SeqSubTable kRegTable = SeqSubTableOf(kRegRows);

}  // namespace

extern "C" {

// These four entry points differ only in the table they pass to SeqRunSub, which gets the context,
// thread and position unchanged.
uint32_t* SeqGroupLayout(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kLayoutTable, context, thread, pc);
}
uint32_t* SeqGroupLytJump(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kJumpTable, context, thread, pc);
}
uint32_t* SeqGroupLytVars(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kVarTable, context, thread, pc);
}
uint32_t* SeqGroupLytRegs(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kRegTable, context, thread, pc);
}

}  // extern "C"
