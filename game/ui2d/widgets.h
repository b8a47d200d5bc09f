// The menu widgets' shared drawing: the image-quad helper every widget and gauge draws
// through, and the digit and ASCII cells of their atlases.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;
struct SeqContext;
struct IdList;

// Anchor code bits: 0-1 mirror (1 left-right, 2 top-bottom), 2-3 horizontal, 4-5 vertical.
enum WgtAnchor : uint32_t {
  kWgtMirrorX = 0x1,
  kWgtMirrorY = 0x2,
  kWgtLeftEdge = 0x4,   // x is the quad's left edge
  kWgtRightEdge = 0x8,  // x is its right edge
  kWgtTopEdge = 0x10,
  kWgtBottomEdge = 0x20,
};

enum : int32_t {
  kWgtRankingAtlas = 0x140000,
  kWgtBattleDigits = 0x1e0001,
};

// A cell of an atlas: its UV rectangle in texels (u0, v0, u1, v1) and its drawn size.
struct WgtCell {
  float uv[4];
  float width, height;
};

// One sprite command: the quad of `width` x `height` pixels about (x, y) by the anchor code,
// turned by `rotation` degrees and through `matrix` (either may be none), its offsets cut to
// whole pixels, scaled by (scale_x, scale_y) at draw time. Nothing when every colour is 0 or
// the size comes out 0; a negative side takes the rectangle's span when the image exists.
void LytDrawImageQuad(const float* matrix, int32_t rotation, int32_t image, uint32_t mode, int32_t layer,
                      const uint32_t* colours, const float* uv, float width, float height, float x, float y,
                      float scale_x, float scale_y, uint32_t anchor);

// The ranking atlas's digit cell of `value` in style 0 (large), 1 (large, second row, cells
// 10-13 the separators) or 2 (small); a value outside the style's cells gives its digit 0.
void WgtDigitCell(WgtCell* cell, int32_t value, int32_t style);
// The 12 x 12 ASCII cell of a character; 0 (the cell left as it was) for one without a cell.
int WgtAsciiCell(WgtCell* cell, int32_t character);

// Icon `icon` beside the part: types 0 and 1 a 50 x 26 icon above and below, 2 a 50 x 50
// icon level with it (all 45 px right), 3 a 50 x 50 icon 112 px left; nothing for other types.
void WgtDrawIcon(const LayoutPart* part, int32_t icon, int32_t type);

// One line of code text: the first glyph's centre, the drawn cell and its scale, the font
// (12-pixel glyph cells, else 22), the step between glyphs (a fixed one when non-zero, else
// the kerning step or whole cells) and how its quads are drawn.
struct WgtCodeLine {
  float x, y;
  float cell_width, cell_height;
  float scale_x, scale_y;
  int32_t small_font;
  int32_t kerning;
  float fixed_step;
  const uint32_t* colours;
  uint32_t mode;
  int32_t layer;
};

// The line's width from its first glyph's centre, each glyph one cell and a half-cell space
// half of one; the glyphs are queued when `draw` is non-zero.
float WgtCodeLineRun(const WgtCodeLine* line, const IdList* list, int32_t draw);
// The id list of `list_kind` for player (mode mod 2) in white small code text one layer above
// the part: beside the board tag (user int 1 is 8 or 9) or right of the part, above (mode
// 0), below (1) or level with (2) it.
void WgtDrawCodeText(const LayoutPart* part, int32_t list_kind, int32_t mode);

// Bracket pieces: runs 0-5 (their level), a join, a node and the top mark.
enum BrkPiece : int32_t { kBrkJoin = 6, kBrkNode = 7, kBrkTopMark = 8 };

// A piece's screen position and its scale (the part's scale percentages / 100).
struct BrkPlace {
  float x, y, scale_x, scale_y;
};

// Grid x of slot i's join, run or node at a level of a bracket of that many entrants; -1 when
// the slot does not exist.
int32_t BrkJoinIndex(int32_t i, int32_t level, int32_t entrants);
int32_t BrkSegmentIndex(int32_t i, int32_t level, int32_t entrants);
int32_t BrkNodeIndex(int32_t i, int32_t level, int32_t entrants);
// 1 when an entrant the piece covers has won more rounds than its level.
int32_t BrkPieceLit(int32_t piece, int32_t slot, int32_t level);
// The piece's size and UV rectangle (unlit or lit); runs and joins scale the part's unit width.
void BrkPieceShape(WgtCell* cell, const LayoutPart* part, int32_t piece, int32_t slot, int32_t level);
void BrkPiecePos(BrkPlace* at, const LayoutPart* part, int32_t piece, int32_t x_units, int32_t y_units);

// Kind 45: a player's name in code text; the step picks the player for the screen slot.
void WgtCodeLabelPick(LayoutPart* part, SeqContext* context, int32_t step);
int WgtCodeLabel(LayoutPart* part, SeqContext* context);
// Kind 46: the tournament bracket of user int 0 entrants (2, 4, 6, 8, 12, 16, 32, 53, 64).
int WgtBracket(LayoutPart* part, SeqContext* context);
// Kind 47: the goal counter; user ints 0 target, 1 last seen count, 2 pop scale, 3 pop alpha.
int WgtGoalCounter(LayoutPart* part, SeqContext* context);
// Kind 48: a row of the ranking list; user ints 0 entry (-10000 own), 1 board kind, 2 date,
// 3 item names.
int WgtRankRow(LayoutPart* part, SeqContext* context);
// Kind 49: the summary of ranking entry user int 0 on board kind user int 1 (8 or 9).
int WgtRankEntry(LayoutPart* part, SeqContext* context);
// Kind 112: a player's panel of a small and a large number.
int WgtPlayerNumbers(LayoutPart* part, SeqContext* context);

SDK_EXTERN_C_END
