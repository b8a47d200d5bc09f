// The text manager: up to 64 text boxes of message texts decoded into character records, laid
// out every frame (direction, wrapping, alignment, clipping), revealed one by one, scrolled as
// a marquee and drawn through one text-box command each; one task on list 22 runs it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "ui2d/layout_part.h"

SDK_EXTERN_C_BEGIN

enum : uint32_t {
  kTxtFonts = 16,
  kTxtBoxes = 64,
  kTxtBound = 32,  // boxes with a binding, a scroll record and a part of the manager's layout
  kTxtSlots = 32,  // insertion slots 1-31
  kTxtJumps = 64,
  kTxtOperands = 8,
  kTxtMaxCapacity = 8192,
  kTxtNesting = 8,
  kTxtTaskList = 22,
  kTxtFontSlot = 255,  // the texture slot of the built-in font's pages
  kTxtGlyphCount = 1628,
  kTxtGlyphTable = 1360,
  kTxtLineEntries = 512,  // characters a line can align; the rest of a longer line is hidden
};

enum TxtLayoutFlags : uint32_t {
  kTxtClip = 0x4,
  kTxtWrap = 0x8,
  kTxtWrapAtBreak = 0x10,
  kTxtKeepOverflow = 0x40,
  kTxtTypewriter = 0x100,
  kTxtRevealHeld = 0x200,
};

enum TxtCharKind : uint8_t { kTxtEmpty = 0, kTxtCharacter = 1, kTxtControl = 2, kTxtExtended = 3 };

enum TxtCharFlags : uint32_t {
  kTxtHidden = 0x2,
  kTxtPlaced = 0x4,  // laid out by this frame's layout
};

enum TxtControl : int32_t {
  kTxtBreak = 1,
  kTxtStart = 3,
  kTxtEnd = 4,
  kTxtPause = 6,
  kTxtColour = 7,
  kTxtInsert = 8,
  kTxtJump = 9,
  kTxtAlign = 10,
  kTxtLineAlign = 11,
  kTxtScale = 12,
  kTxtSpeed = 13,
  kTxtWait = 14,
};

struct TxtGlyphInfo {
  uint32_t word;
  uint32_t glyph_class;
  float width, height;
  uint32_t flags;
};
static_assert(sizeof(TxtGlyphInfo) == 20);

struct TxtFontHeader {
  uint8_t kind;  // 1: a grid of cells with a table
  uint8_t reserved[3];
  uint32_t count;
  uint32_t word;
  uint32_t columns, rows, per_page;
  float page_width, page_height;
  float cell_width, cell_height;
  float cell_u, cell_v;
};
static_assert(sizeof(TxtFontHeader) == 48);

struct TxtFont {
  uint32_t valid;
  uint32_t word;
  uint32_t index;
  TxtFontHeader header;
  TxtGlyphInfo* glyphs;  // header.count entries
};
static_assert(sizeof(TxtFont) == 64);

struct TxtLayoutResults {
  float extent[2];
  int32_t count[2];
  int32_t word;  // left 0
};

struct TxtBoxSettings {
  uint32_t layout_flags;
  uint32_t state;  // 0x2 while every character is revealed
  uint8_t direction;  // 1 vertical
  uint8_t align;
  uint8_t line_align;
  uint8_t reserved;
  TxtFont* font;
  uint32_t colour;  // 0xRRGGBBAA
  int32_t layer;
  uint8_t wide_codes;
  uint8_t reserved2[3];
  float origin[2];
  float scroll[2];
  float clip[4];
  float glyph_scale[2];
  float char_float;
  float char_gap;
  float line_gap;
  float min_pitch;
  float box_width, box_height;
  uint32_t limit[2];  // along x, along y
  TxtLayoutResults results;
  int32_t insert_start[kTxtSlots];
  int32_t insert_count[kTxtSlots];
  int32_t jumps[kTxtJumps];
  int32_t char_time, space_time, break_time;
  uint32_t total_time, current_time;
};
static_assert(sizeof(TxtBoxSettings) == 652);

struct TxtChar {
  uint32_t table;  // the destructor's table word of the record; not used
  uint32_t flags;
  uint8_t kind;
  uint8_t line_align;
  uint8_t reserved[2];
  int32_t code;
  TxtFont* font;
  int32_t layer;
  uint32_t colour;
  float x, y, width, height;
  float scale[2];
  float uv[4];
  float char_float;
  int32_t time;
  int32_t operands[kTxtOperands];
  int32_t operand_count;
};
static_assert(sizeof(TxtChar) == 112);

struct TxtBox {
  int32_t index;
  uint32_t capacity;
  uint32_t word;
  TxtBoxSettings settings;
  TxtChar* chars;  // null when the capacity was refused
  uint32_t count;  // characters decoded
  uint32_t words[3];
};

struct TxtScroll {
  uint32_t flags;  // 0x1 horizontal, 0x2 vertical
  int32_t period[2];
};

struct TxtBinding {
  LayoutPart* part;
  uint32_t flags;  // 0x8 the box's alpha from the part's corner 0
};

struct TxtWork {
  TxtScroll scroll[kTxtBound];
  TxtFont* fonts[kTxtFonts];
  TxtBox* boxes[kTxtBoxes];
  uint32_t words[2];
  uint32_t font_iterator, box_iterator;
  TxtBinding bindings[kTxtBound];
  uint32_t part_count;
  Layout* layout;
  void* task;
  int32_t line[kTxtLineEntries];     // the entries of the line being laid out
  int32_t carried[kTxtLineEntries];  // those a wrap moves to the next line
};

extern TxtWork GameTxt;

// The message resource's text: byte length (u16 at 40) and first unit's offset (u32 at 44).
struct TxtMessage {
  uint8_t head[40];
  uint16_t bytes;
  uint16_t reserved;
  uint32_t offset;  // 0: an empty message
};
static_assert(sizeof(TxtMessage) == 48);

void TxtStart(void);
void TxtStop(void);
void TxtFontLoad(uint32_t n);
void TxtFontRelease(uint32_t n);
// The box of the number, or null.
TxtBox* TxtGetBox(int32_t box);
int32_t TxtCreateBox(uint32_t capacity, uint32_t font, uint32_t settings_template);
void TxtDeleteBox(int32_t box);
void TxtClearBox(int32_t box);
int TxtSetText(int32_t box, const TxtMessage* message);
int TxtInsertText(int32_t box, int32_t slot, const TxtMessage* message);
void TxtClearSlot(int32_t box, int32_t slot);
void TxtSetColor(int32_t box, uint32_t colour);
void TxtSetAlign(int32_t box, uint32_t align);
void TxtSetLineAlign(int32_t box, uint32_t align);
void TxtSetBoxScale(int32_t box, float x, float y);
void TxtSetLayer(int32_t box, int32_t layer);
void TxtSetOrigin(int32_t box, float x, float y);
void TxtSetLineGap(int32_t box, float gap);
int TxtIsRevealed(int32_t box);
void TxtRevealAll(int32_t box);
void TxtPause(int32_t box);
void TxtResume(int32_t box);
void TxtSetScroll(int32_t box, int32_t frames, int32_t vertical);
void TxtFadeBox(int32_t box, int32_t seconds, uint32_t colour);
void TxtBindBox(int32_t box, LayoutPart* part, uint32_t flags);
// Selectors 0-5 of sub-commands 29 (`limits` 0) and 30 (`limits` 1); the read value, the
// written one, or -1 without the box.
int32_t TxtBoxParam(int32_t box, uint32_t value, uint32_t selector, uint32_t limits);

// The decoding of `bytes` of code units at `units` from `first`; 0 when an entry does not fit.
int TxtParse(TxtBox* box, TxtBoxSettings* settings, uint32_t first, uint32_t bytes, const void* units);
// The reveal times from entry 0; the total.
uint32_t TxtRevealTimes(TxtBox* box);
// The frame's layout of one box.
void TxtLayout(TxtBox* box);
void TxtMarquee(TxtBox* box, const TxtScroll* scroll);
// The glyph's class, size and UV rectangle; 0 for codes without a table entry.
int TxtGlyph(const TxtFont* font, int32_t code, TxtGlyphInfo* info, float* uv);
void TxtFrame(void);
// Queues box `box` on the layer (kind 12).
void Draw2dTextBox(int32_t box, int32_t layer);

SDK_EXTERN_C_END
