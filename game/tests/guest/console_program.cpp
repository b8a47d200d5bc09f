// The debug console's records: each case's text is put, then every record is written out as
// {x, y, colour, text length, first four characters} and the console emptied.
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/sys_work.h"
#include "guest_test.h"
#include "sdk/string.h"

namespace {

alignas(64) uint8_t area[0x40000];

void put_records() {
  result_put(GameConsole.count);
  for (uint32_t i = 0; i < GameConsole.count; ++i) {
    const DbgLine& line = GameConsole.lines[i];
    result_put(static_cast<uint32_t>(line.x) | static_cast<uint32_t>(line.y) << 16);
    result_put(static_cast<uint32_t>(line.colour));
    result_put(strlen(line.text));
    uint32_t first = 0;
    memcpy(&first, line.text, 4);
    result_put(first);
  }
  DbgDraw();
  result_put(0xC0DE0000u);
}

void put(const char* text, int32_t colour) {
  char buffer[300];
  strcpy(buffer, text);
  DbgPuts(buffer, colour);
}

}  // namespace

extern "C" void test_main(void) {
  // A state that draws nothing: the records alone (the frame program draws them).
  GameSysWork.main_state = kMainStateLoopA;
  HeapInit(&MainHeap, area, sizeof area);
  DbgInit(0, 4);
  result_put(HeapUsedBlocks(&MainHeap));
  put("AB#2CD\nEF", 0);
  put_records();
  // "#s" and "#l" around a newline bring the cursor back.
  put("X#s\n#lY", 1);
  put_records();
  // A "#" last in the text ends it there; the colour command's low four bits, 8 and up give 0.
  put("GH#", 3);
  put("I#9J#5K", 0);
  put_records();
  // A run is cut to 127 characters; a full console takes nothing more.
  char long_text[200];
  memset(long_text, 'L', sizeof long_text - 1);
  long_text[sizeof long_text - 1] = '\0';
  put(long_text, 0);
  put("a\nb\nc\nd\ne", 0);
  put_records();
  // Formatted prints and the cursor functions.
  DbgSetCharSize(6, 10);
  DbgSetPos(40, 20);
  DbgPrintf("v=%d", 42);
  DbgSetCursor(100, 50, 0);
  DbgPrintfColor(9, "c");
  DbgSetCursor(0, 0, 1);
  DbgPrintfXYColor(1, 2, 5, "%s", "r");
  put_records();
  // The maths library's vector print: one line with the three components.
  const SdkVec3 v = {1.0f, -0.5f, 2.25f};
  MathPrintVec(&v);
  result_put(GameConsole.count);
  char text[32] = {};
  strncpy(text, GameConsole.lines[0].text, sizeof text - 1);
  for (uint32_t i = 0; i < sizeof text; i += 4) {
    uint32_t word;
    memcpy(&word, text + i, 4);
    result_put(word);
  }
  DbgDraw();
  DbgFree();
  result_put(HeapUsedBlocks(&MainHeap));
}
