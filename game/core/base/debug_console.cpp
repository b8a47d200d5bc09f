/*
 * Collects debug text during a frame and draws it at the end. The print functions format into a
 * local buffer and hand it to DbgPuts, which cuts it into runs of one line and colour; emit stores
 * each run as a record in the array DbgInit allocated. The cursor in GameConsole carries over from
 * one print to the next until DbgDraw empties the records and sends it home. Before DbgInit the
 * capacity is 0, so prints add nothing.
 */
#include "core/base/debug_console.h"

#include <stdarg.h>

#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "sdk/fatal.h"
#include "sdk/format.h"
#include "sdk/gu.h"
#include "sdk/string.h"

DbgConsole GameConsole;

extern "C" const uint32_t kDbgColourTable[kDbgColours] = {
    0x80C0C0C0, 0x801010C0, 0x8010C010, 0x80C01010, 0x8010C0C0, 0x80C010C0, 0x80C0C010, 0x80101010};

namespace {

constexpr int32_t kDefaultAdvance = 8;
constexpr int32_t kDefaultLineHeight = 8;
constexpr size_t kFormatBytes = 256;

// y_offset is left alone, so it outlasts the frame.
void home(DbgConsole& console) { console.at.x = console.at.y = console.at.left = 0; }

// A run of `length` characters from `start` becomes the next record.
void emit(DbgConsole& console, const char* start, size_t length, int32_t x, int32_t y,
          int32_t colour) {
  // A full console drops the run silently. cursor stays equal to lines + count, so the two must
  // move together.
  if (console.count >= console.capacity) return;
  DbgLine& line = *console.cursor;
  line.x = static_cast<int16_t>(x);
  line.y = static_cast<int16_t>(y);
  // At most 127 characters are kept, leaving a byte for the NUL.
  const size_t kept = length < kDbgTextBytes - 1 ? length : kDbgTextBytes - 1;
  memcpy(line.text, start, kept);
  line.text[kept] = '\0';
  line.colour = colour;
  ++console.cursor;
  ++console.count;
}

void put_formatted(int32_t colour, const char* format, va_list args) {
  char text[kFormatBytes];
  vsnprintf(text, sizeof text, format, args);
  DbgPuts(text, colour);
}

}  // namespace

extern "C" {

void DbgInit(int, uint32_t lines) {
  // Gives back the records of an earlier call first, so a second DbgInit does not leak them.
  DbgFree();
  DbgConsole& console = GameConsole;
  // Computed in 64 bits because a wrapped product would pass as a small request: 31580642 lines of
  // 136 bytes would come out as 16.
  const uint64_t bytes = uint64_t{lines} * sizeof(DbgLine);
  console.lines = bytes <= 0xFFFFFFFFu
                      ? static_cast<DbgLine*>(HeapAllocTop(&MainHeap, static_cast<uint32_t>(bytes)))
                      : nullptr;
  if (console.lines == nullptr) sdk_fatal_message("no memory for the debug console");
  console.capacity = lines;
  console.count = 0;
  console.cursor = console.lines;
  console.at = {0, 0, 0, 0};
  console.advance = kDefaultAdvance;
  console.line_height = kDefaultLineHeight;
}

void DbgFree(void) {
  if (GameConsole.lines != nullptr) HeapFree(&MainHeap, GameConsole.lines);
  GameConsole.lines = GameConsole.cursor = nullptr;
  GameConsole.capacity = GameConsole.count = 0;
}

// The text must be writable. With an advance of 8, "ab#2cd" from x 0 gives "ab" at 0 in the
// caller's colour and "cd" at 16 in colour 2, since commands take no width. A colour command
// changes the local parameter and so lasts until the end of this text.
int DbgPuts(char* text, int32_t colour) {
  DbgConsole& console = GameConsole;
  const char* run = nullptr;
  int32_t run_x = 0, run_y = 0, run_colour = 0;
  const auto flush = [&](const char* end) {
    if (run != nullptr)
      emit(console, run, static_cast<size_t>(end - run), run_x, run_y, run_colour);
    run = nullptr;
  };
  char* at = text;
  for (; *at != '\0' && console.count < console.capacity; ++at) {
    if (*at == '\n') {
      *at = '\0';
      flush(at);
      console.at.x = console.at.left;
      console.at.y += console.line_height;
    } else if (*at == '#') {
      const char command = at[1];
      if (command == '\0') break;  // a "#" last in the text ends the run and the text there
      if (command == 's') {
        console.saved_by_text = console.at;
      } else if (command == 'l') {
        console.at = console.saved_by_text;
      } else {
        // Flushed before the colour changes, so the characters already passed keep theirs.
        flush(at);
        // The low four bits choose the colour: '2' is 0x32 and gives 2, while '9' gives 9, which
        // is past the table and becomes 0.
        const int32_t index = command & 0xF;
        colour = index < kDbgColours ? index : 0;
      }
      ++at;
    } else {
      if (run == nullptr) {
        // Position and colour are noted at the first character, because the cursor moves on with
        // each one that follows.
        run = at;
        run_x = console.at.x;
        run_y = console.at.y + console.at.y_offset;
        run_colour = colour;
      }
      console.at.x += console.advance;
    }
  }
  flush(at);
  return 0;
}

void DbgPrint(const char* format) {
  char text[kFormatBytes];
  // The copy gives DbgPuts a buffer it may write to, and "%s" keeps percent signs in the message
  // as plain text.
  snprintf(text, sizeof text, "%s", format);
  DbgPuts(text, 0);
}

void DbgPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  put_formatted(0, format, args);
  va_end(args);
}

void DbgPrintfColor(int32_t colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  put_formatted(colour >= 0 && colour < kDbgColours ? colour : 0, format, args);
  va_end(args);
}

void DbgPrintfXY(int32_t, int32_t, const char* format, ...) {
  va_list args;
  va_start(args, format);
  put_formatted(0, format, args);
  va_end(args);
}

void DbgPrintfXYColor(int32_t, int32_t, int32_t colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  put_formatted(colour >= 0 && colour < kDbgColours ? colour : 0, format, args);
  va_end(args);
}

void DbgSetCharSize(int32_t advance, int32_t line_height) {
  GameConsole.advance = advance;
  GameConsole.line_height = line_height;
}

void DbgSetPos(int32_t x, int32_t y) {
  GameConsole.at.x = GameConsole.at.left = x;
  GameConsole.at.y = y;
}

// Mode 1 restores the saved cursor and ignores x and y. Modes -1 and -2 only push the cursor
// forward: (100, 20) applied to (40, 50) gives (100, 50). Mode -2 saves the old cursor first, as
// does the plain move made by the remaining modes.
void DbgSetCursor(int32_t x, int32_t y, int32_t mode) {
  DbgConsole& console = GameConsole;
  if (mode == 1) {
    console.at = console.saved_by_cursor;
    return;
  }
  if (mode == -2) console.saved_by_cursor = console.at;
  if (mode == -1 || mode == -2) {
    if (console.at.x < x) console.at.x = x;
    if (console.at.left < x) console.at.left = x;
    if (console.at.y < y) console.at.y = y;
    return;
  }
  console.saved_by_cursor = console.at;
  console.at.x = console.at.left = x;
  console.at.y = y;
}

void DbgDraw(void) {
  const int32_t state = GameSysWork.main_state;
  if (state == kMainStateConsoleA || state == kMainStateConsoleB) {
    for (uint32_t i = 0; i < GameConsole.count; ++i) {
      const DbgLine& line = GameConsole.lines[i];
      // DbgPuts stores the caller's colour unchecked, so the index is limited here.
      const bool known = line.colour >= 0 && line.colour < kDbgColours;
      gu_debug_print(line.x, line.y, kDbgColourTable[known ? line.colour : 0], line.text);
    }
    gu_debug_flush();
  }
  // Runs in the undrawn states too; otherwise old records would fill the console and block new
  // text.
  GameConsole.count = 0;
  GameConsole.cursor = GameConsole.lines;
  home(GameConsole);
}

}  // extern "C"
