// Groups 27 and 29: the pause handler and the pads (pause steps from a pad record, holds and
// the unpause lock, the stick as an angle) and the debug text console (cursor, prints of
// inline texts and operands, the memory report, character names).
#include "battle/battle_state.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "core/spine/pause.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "gamedata/gd_data.h"
#include "gamedata/gd_requests.h"
#include "script/seq_commands.h"
#include "core/base/seq_numbers.h"

namespace {

// Two command groups share this code, each with its own table and entry function. The first passes
// script operands on to the pause handler, the pads, the music flags and a battle hold bit, and
// gives answers back through the thread's registers. The second moves the debug console's cursor
// and prints to it. Handlers return the address just past the words they consumed, inline words
// and texts included, so a change to what one reads must change its return as well.
constexpr uint32_t kBattleHoldBit = 0x10;
// Equals 360 / 65536, the degrees in one unit of a 16-bit angle: 16384 units give 90.
constexpr float kAngleToDegrees = 0.005493164f;
constexpr float kTenths = 10.0f;
constexpr float kKilobyte = 1024.0f;
// The game's "%-0.2f" prints as "%-.2f" does (a 0 flag is ignored beside a -).
const char kFdbLine[] = "FDB    : %2d/%2d, %7.2f/%-.2f [KB]\n";

uint32_t* one(const SeqCmd& cmd, uint32_t** operand) { return SeqOp1(cmd, operand); }

// Makes a handler out of a function that takes one int. The function is a template argument, so a
// table row can name it directly.
template <void (*fn)(int)>
uint32_t* with_value(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  fn(SeqInt(op));
  return next;
}

// ---- group 27, pause and pads

uint32_t* pause_clear(const SeqCmd& cmd) {
  PauseClear();
  return cmd.pc + 1;
}
uint32_t* pause_step(const SeqCmd& cmd) {
  uint32_t* pad = nullptr;
  uint32_t* next = one(cmd, &pad);
  // The operand's word is itself the address of the pad record, not the record's contents.
  SeqSetResult(cmd.thread, static_cast<uint32_t>(PauseUpdate(SeqAddress(*pad), 0, 0)));
  return next;
}
uint32_t* battle_hold(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // The hold bit is in the first word of the battle state, reached by a cast, so that word must
  // stay first. The sense is inverted: operand 0 sets the bit, any other value clears it, and the
  // other bits are kept.
  uint32_t* word = reinterpret_cast<uint32_t*>(&GameBattle);
  *word = *op == 0 ? *word | kBattleHoldBit : *word & ~kBattleHoldBit;
  return next;
}
uint32_t* music_flags(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  // Same inverted sense as battle_hold: 0 sets the flags, anything else clears them.
  if (*op == 0) {
    GdBgmFlagsSet();
  } else {
    GdBgmFlagsClear();
  }
  return next;
}
uint32_t* pad_resync(const SeqCmd& cmd) {
  // The operand is decoded only to find the next instruction; its value plays no part.
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  PadResync();
  return next;
}
uint32_t* pad_remap(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = one(cmd, &op);
  SeqSetResult(cmd.thread, PadRemapBits(*op));
  return next;
}
uint32_t* two_ignored(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  return SeqOp2(cmd, &a, &b);
}
uint32_t* one_and_two_words(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return one(cmd, &op) + 2;
}
// Mode 0: the stick's direction in whole degrees (r21 0 at rest); 1 and 2: ten times the sine
// and cosine of B degrees.
uint32_t* stick_and_circle(const SeqCmd& cmd) {
  uint32_t *mode = nullptr, *value = nullptr;
  uint32_t* next = SeqOp2(cmd, &mode, &value);
  const int32_t angle = SeqDegreesAngle(static_cast<float>(SeqInt(value)));
  switch (SeqInt(mode)) {
    case 0: {
      const PadRecord& pad = GamePads.records[0];
      const bool centred = pad.stick_x == 0 && pad.stick_y == 0;
      // At rest the condition is 0 and the result register keeps its old content, so a script has
      // to test the condition first. Modes 1 and 2 leave the condition alone.
      cmd.thread->r[kSeqCondition] = centred ? 0 : 1;
      if (centred) break;
      const int32_t direction = MathAtan2Angle16(pad.stick_y, pad.stick_x);
      cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SeqTruncate(direction * kAngleToDegrees));
      break;
    }
    // The factor of ten keeps one decimal digit in an integer result: 45 degrees give 7.07, stored
    // as 7.
    case 1: cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SeqTruncate(kTenths * MathSin16(angle))); break;
    case 2: cmd.thread->r[kSeqResult] = static_cast<uint32_t>(SeqTruncate(kTenths * MathCos16(angle))); break;
    default: break;
  }
  return next;
}

constexpr SeqSubRow kPauseRows[] = {
    {0, 0, with_value<PauseReset>}, {1, 0, pause_clear},       {2, 0, pause_step},
    {3, 0, with_value<PauseForce>}, {4, 0, battle_hold},       {5, 0, music_flags},
    {6, 0, with_value<PauseSetLock>}, {10, 0, pad_resync},     {11, 0, pad_remap},
    {12, 0, two_ignored},           {13, 0, stick_and_circle}, {14, 0, one_and_two_words},
};
constexpr SeqSubTable kPauseTable = SeqSubTableOf(kPauseRows);

// ---- group 29, the debug text console

uint32_t* zero(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, 0);
  return cmd.pc + 1;
}
// Mode 1: the cursor to the word's halves (byte 3 = 0), or DbgSetCursor with byte 3 as its
// mode and no word; mode 0: the console's origin.
uint32_t* cursor(const SeqCmd& cmd) {
  const int32_t mode = SeqByte2(cmd.pc);
  const auto byte3 = static_cast<int32_t>(*cmd.pc >> 24);
  // This form has no position word behind it, hence the shorter step; stepping by two would skip
  // an instruction.
  if (mode == 1 && byte3 != 0) {
    DbgSetCursor(0, 0, byte3);
    return cmd.pc + 1;
  }
  const uint32_t word = cmd.pc[1];
  // The low half is x and the high half y, both signed: 0x0010FFF0 gives x -16 and y 16. Modes
  // other than 0 and 1 still step over the word.
  const auto x = static_cast<int16_t>(word), y = static_cast<int16_t>(word >> 16);
  if (mode == 1) DbgSetCursor(x, y, 0);
  if (mode == 0) DbgSetPos(x, y);
  return cmd.pc + 2;
}
uint32_t* colour_word(const SeqCmd& cmd) { return cmd.pc + 2; }
uint32_t* char_size(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  DbgSetCharSize(SeqInt(a), SeqInt(b));
  return next;
}

// The row's arg: the inline words between the operand and the text (bit 0 a colour, bit 1 a
// position of two floats, which the console ignores).
enum PrintWords : uint8_t { kColourWord = 1, kPosition = 2 };
uint32_t* print(const SeqCmd& cmd) {
  const int32_t kind = SeqByte2(cmd.pc);
  uint32_t* op = nullptr;
  // Kind 0 has its text inline and so no operand. Every other kind decodes one, even a kind that
  // prints nothing, which keeps the step right.
  uint32_t* next = kind == 0 ? cmd.pc + 1 : one(cmd, &op);
  SeqInline words{next};
  // The colour lies ahead of the position in the script, so these two tests must keep their order.
  // Without a colour word the print uses colour 0.
  const int32_t colour = (cmd.arg & kColourWord) != 0 ? words.word() : 0;
  if ((cmd.arg & kPosition) != 0) words.at += 2;
  switch (kind) {
    case 0:
      SeqDebugPrintIn(cmd.context, reinterpret_cast<const char*>(words.at), colour);
      // Only this kind has a text behind the inline words, so the next instruction is found from
      // the text's end.
      return SeqSkipText(words.at);
    case 1: SeqPrintfIn(cmd.context, colour, "%d", SeqInt(op)); break;
    case 2: SeqPrintfIn(cmd.context, colour, "%x", *op); break;
    case 3: SeqPrintfIn(cmd.context, colour, "%f", static_cast<double>(SeqFloat(op))); break;
    default: break;
  }
  return words.at;
}

// Rounds down: 1536 bytes give 1, 1023 give 0. Dividing before the cast keeps sizes of 2 GB and
// more from turning negative.
int32_t kilobytes(uint32_t bytes) { return static_cast<int32_t>(bytes / 1024); }
// The format must take four ints in this order: largest free block, total size, used blocks, free
// blocks.
void heap_line(const SeqCmd& cmd, int32_t colour, const char* format, Heap* heap) {
  SeqPrintfIn(cmd.context, colour, format, kilobytes(HeapLargestFree(heap)), kilobytes(HeapTotal(heap)),
              static_cast<int32_t>(HeapUsedBlocks(heap)), static_cast<int32_t>(HeapFreeBlocks(heap)));
}
uint32_t* memory_report(const SeqCmd& cmd) {
  uint32_t *x = nullptr, *y = nullptr, *colour_op = nullptr;
  uint32_t* next = SeqOpNext(cmd, &colour_op, SeqOp2(cmd, &x, &y));
  const int32_t colour = SeqInt(colour_op);
  // One cursor move is enough for the report, as each of its four lines ends in a newline.
  DbgSetCursor(SeqInt(x), SeqInt(y), 0);
  heap_line(cmd, colour, "OSMEM  : %5d/%-5d [KB] (%d, %d)\n", &SysHeap);
  heap_line(cmd, colour, "SYSMEM : %5d/%-5d [KB] (%d, %d)\n", &MainHeap);
  const FdbState* bank = FdbStats();
  // Divided as floats, unlike the heap lines, so fractions show: 1536 bytes print as 1.50.
  SeqPrintfIn(cmd.context, colour, kFdbLine, bank->count, bank->max,
              static_cast<double>(bank->used / kKilobyte), static_cast<double>(bank->capacity / kKilobyte));
  SeqPrintfIn(cmd.context, colour, "FPACK  : %2d/%2d, %7.2f [KB]\n", static_cast<int32_t>(FpackOpenCount()),
              static_cast<int32_t>(kFpackSlots), static_cast<double>(FpackTotalSize() / kKilobyte));
  // The same call that the cursor command makes when its byte 3 is 1.
  DbgSetCursor(0, 0, 1);
  return next;
}
// Only an id of the table prints its name.
uint32_t* character_name(const SeqCmd& cmd) {
  uint32_t *colour = nullptr, *character = nullptr;
  uint32_t* next = SeqOp2(cmd, &colour, &character);
  const int32_t id = SeqInt(character);
  // Guards the index into the name table. Returning next, not the current address, steps over both
  // operands although nothing is printed.
  if (id < 0 || id >= kGdCharacters) return next;
  SeqPrintfIn(cmd.context, SeqInt(colour), "%s", kGdCharNames[id]);
  return next;
}
uint32_t* heap_query(const SeqCmd& cmd) {
  uint32_t* next = two_ignored(cmd);
  HeapDebugQuery();
  return next;
}

// Sub-commands 4 to 7 share print and differ only in the inline words they expect: none, a colour,
// a position, or both.
constexpr SeqSubRow kConsoleRows[] = {
    {0, 0, zero},  {1, 0, cursor},          {2, 0, colour_word},
    {3, 0, char_size}, {4, 0, print},       {5, kColourWord, print},
    {6, kPosition, print}, {7, kColourWord | kPosition, print},
    {8, 0, memory_report}, {9, 0, character_name}, {10, 0, heap_query},
};
constexpr SeqSubTable kConsoleTable = SeqSubTableOf(kConsoleRows);

}  // namespace

extern "C" uint32_t* SeqGroupPause(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kPauseTable, context, thread, pc);
}
extern "C" uint32_t* SeqGroupConsole(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kConsoleTable, context, thread, pc);
}
