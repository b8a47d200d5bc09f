// The frame-local debug console: printed text becomes positioned, coloured line records,
// drawn at the frame end in states 0 and 4 and emptied in every state.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kDbgTextBytes = 128, kDbgColours = 8 };

struct DbgLine {
  int16_t x;
  int16_t y;
  char text[kDbgTextBytes];
  int32_t colour;
};
static_assert(sizeof(DbgLine) == 136);

struct DbgCursor {
  int32_t x, y, left, y_offset;
};

struct DbgConsole {
  DbgLine* lines;
  uint32_t capacity;
  uint32_t count;
  DbgLine* cursor;
  DbgCursor at;
  int32_t advance;
  int32_t line_height;
  DbgCursor saved_by_text;    // "#s" / "#l"
  DbgCursor saved_by_cursor;  // DbgSetCursor
};

extern DbgConsole GameConsole;
extern const uint32_t kDbgColourTable[kDbgColours];

// Takes `lines` records from the top of the main heap; none stops the module.
void DbgInit(int unused, uint32_t lines);
void DbgFree(void);
// Appends the text's runs; newlines in the text become NULs. Returns 0.
int DbgPuts(char* text, int32_t colour);
void DbgPrint(const char* format);
void DbgPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DbgPrintfColor(int32_t colour, const char* format, ...) __attribute__((format(printf, 2, 3)));
void DbgPrintfXY(int32_t x, int32_t y, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void DbgPrintfXYColor(int32_t x, int32_t y, int32_t colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void DbgSetCharSize(int32_t advance, int32_t line_height);
void DbgSetPos(int32_t x, int32_t y);
void DbgSetCursor(int32_t x, int32_t y, int32_t mode);
// Draws the records in states 0 and 4 with the graphics library's text print, then (in
// every state) empties them and puts the cursor home.
void DbgDraw(void);

SDK_EXTERN_C_END
