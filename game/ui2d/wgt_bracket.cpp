// Kind 46: the tournament bracket, its runs, joins and nodes placed on a 16-pixel grid and lit
// by the entrants' won rounds.
#include "battle/mode3_tournament.h"
#include "script/seq_vm.h"
#include "ui2d/draw2d_sprite.h"
#include "ui2d/draw2d_vertex.h"
#include "ui2d/layout_part.h"
#include "ui2d/tex_packs.h"
#include "ui2d/widgets.h"

namespace {

constexpr int32_t kLevels = 6;        // run and join levels; nodes have one more
constexpr int32_t kEntrants = 64;     // progress words, one per entrant
// Entrant e's won rounds are read from SeqSysVars[90 + e], words 90-153.
constexpr int32_t kProgressWord = 90;
constexpr float kGrid = 16.0f;
constexpr uint16_t kQuarterTurn = 16384;

constexpr int32_t kRunWidths[kLevels] = {1, 3, 7, 14, 28, 56};
// Grid columns. A pair's join and its middle node share a column, which is also an end node's
// column one level up: 3 is the middle at level 0 and the left end at level 1. Change these tables
// together.
constexpr int32_t kJoinBase[kLevels] = {3, 10, 24, 52, 108, 220};
constexpr int32_t kRunEven[kLevels] = {1, 4, 11, 25, 53, 109};
constexpr int32_t kRunOdd[kLevels] = {4, 11, 24, 52, 108, 220};
constexpr int32_t kNodeOffsets[kLevels + 1][3] = {{0, 3, 6},      {3, 10, 17},    {10, 24, 38},  {24, 52, 80},
                                                  {52, 108, 164}, {108, 220, 332}, {220, 444, 668}};

// An entrant count's grid: the layout drawn and which level-0 pieces it leaves out.
struct BracketGrid {
  int32_t entrants, grid;
  int32_t nodes, runs, joins;
};
// The piece counts are those of level 0: 6 entrants take the 8 grid with 12 nodes, 8 runs and 4
// joins. The entrant count must match exactly, so 7 draws nothing.
constexpr BracketGrid kLayouts[] = {{2, 2, 3, 2, 1},       {4, 4, 6, 4, 2},       {6, 8, 12, 8, 4},
                               {8, 8, 12, 8, 4},      {12, 16, 24, 16, 8},   {16, 16, 24, 16, 8},
                               {32, 32, 48, 32, 16},  {53, 64, 96, 64, 32},  {64, 64, 96, 64, 32}};

const BracketGrid* find_layout(int32_t n) {
  for (const BracketGrid& l : kLayouts) {
    if (l.entrants == n) return &l;
  }
  return nullptr;
}

// Whether a level-0 piece of this entrant count is kept.
bool kept_at_level0(int32_t entrants, int32_t piece, int32_t slot) {
  const bool node = piece == kBrkNode;
  if (entrants == 6 || entrants == 12) {
    // Every second pair keeps only its middle node: of 8 runs 0, 1, 4 and 5 stay, of the first six
    // nodes 0, 1, 2 and 4.
    return node ? slot % 6 != 3 && slot % 6 != 5 : slot % 4 < 2;
  }
  if (entrants == 53) {
    // One bit decides for a whole pair: runs 6 and 7 and nodes 9 and 11 all test bit 7, while
    // middle node 10 stays regardless.
    return node ? slot % 3 == 1 || ProgRuleTestBit(slot / 3 * 2 + 1) != 0 : ProgRuleTestBit(slot / 2 * 2 + 1) != 0;
  }
  return true;
}

// Whether any entrant first..last has won more than `level` rounds.
bool any_past(int32_t first, int32_t last, int32_t level) {
  for (int32_t e = first < 0 ? 0 : first; e <= last && e < kEntrants; ++e) {
    if (SeqSysVars[kProgressWord + e] > level) return true;
  }
  return false;
}

void draw_piece(const LayoutPart* part, int32_t piece, int32_t slot, int32_t level, int32_t x_units,
                int32_t y_units) {
  WgtCell cell;
  BrkPieceShape(&cell, part, piece, slot, level);
  BrkPlace at;
  BrkPiecePos(&at, part, piece, x_units, y_units);
  const float w = cell.width, h = cell.height;
  const bool join = piece == kBrkJoin;
  if (join) {
    if (!(at.x > -w * at.scale_x && at.y < 272.0f - h * at.scale_y)) return;
  } else if (piece != kBrkTopMark) {
    if (!(at.x > -w * at.scale_x && at.x < 480.0f && at.y > 0.0f && at.y < 272.0f)) return;
  }
  // A join is laid out to the left of its point and then turned a quarter, which stands it
  // upright.
  const float x0 = join ? -w : 0.0f, x1 = join ? 0.0f : w;
  // Corners 0 left-top, 1 left-bottom, 2 right-top, 3 right-bottom.
  float p[8] = {x0, 0.0f, x0, h, x1, 0.0f, x1, h};
  // Joins and odd runs are mirrored: the corners swap sides while the texture corners stay.
  if (join || (piece < kLevels && slot % 2 == 1)) Draw2dSwapCorners(p, 0, 2), Draw2dSwapCorners(p, 1, 3);
  const float* r = cell.uv;
  const float uv[8] = {r[0], r[1], r[0], r[3], r[2], r[1], r[2], r[3]};
  uint32_t colours[4];
  for (int k = 0; k < 4; ++k) colours[k] = part->color[k].current;
  Draw2dSprite(p, uv, join ? kQuarterTurn : 0, colours, part->image, part->draw_mode, part->layer, at.x, at.y,
               at.scale_x, at.scale_y);
}

}  // namespace

extern "C" {

int32_t BrkJoinIndex(int32_t i, int32_t level, int32_t entrants) {
  // An 8 grid has 4, 2 and 1 joins at levels 0 to 2. Join 1 at level 1 lies at 28 * 1 + 10 = 38.
  if (i < 0 || level < 0 || level >= kLevels || i >= entrants >> (level + 1)) return -1;
  return 14 * (1 << level) * i + kJoinBase[level];
}

int32_t BrkSegmentIndex(int32_t i, int32_t level, int32_t entrants) {
  if (i < 0 || level < 0 || level >= kLevels) return -1;
  // An 8 grid has one place left at level 3, from which no run leads on; the shift alone would let
  // it through.
  if (level >= 1 && (i >= entrants >> level || entrants == 1 << level)) return -1;
  if (level == 0 && i >= entrants) return -1;
  return 14 * (1 << level) * (i / 2) + (i % 2 == 0 ? kRunEven[level] : kRunOdd[level]);
}

int32_t BrkNodeIndex(int32_t i, int32_t level, int32_t entrants) {
  // Each pair has two end nodes and a middle one: an 8 grid has 12, 6 and 3, then a single node at
  // level 3.
  if (i < 0 || level < 0 || level > kLevels || i >= (entrants >> level) + (entrants >> (level + 1))) return -1;
  return 14 * (1 << level) * (i / 3) + kNodeOffsets[level][i % 3];
}

int32_t BrkPieceLit(int32_t piece, int32_t slot, int32_t level) {
  if (level < 0 || level >= kLevels || slot < 0) return 0;
  // The entrants under one side of a pair: at level 1, run 3 covers entrants 6-7 and join 1 covers
  // 4-7.
  const int32_t span = 1 << level;
  if (piece == kBrkJoin) return any_past(slot * 2 * span, (slot + 1) * 2 * span - 1, level);
  if (piece == kBrkNode) {
    // Node 4 at level 1 is the middle of pair 1 and lights for entrants 4-7; node 5, its right
    // end, for 6-7 only.
    const int32_t k = slot / 3, left = 2 * k * span;
    switch (slot % 3) {
      case 0: return any_past(left, left + span - 1, level);
      case 1: return any_past(left, left + 2 * span - 1, level);
      default: return any_past(left + span, left + 2 * span - 1, level);
    }
  }
  if (piece >= 0 && piece < kLevels) return any_past(slot * span, (slot + 1) * span - 1, level);
  return 0;
}

void BrkPieceShape(WgtCell* cell, const LayoutPart* part, int32_t piece, int32_t slot, int32_t level) {
  const TexImage* image = TexFindImage(part->image);
  // uv[4] is the share of the image width that makes one unit of run length; without an image runs
  // and joins get width 0.
  const float unit = image != nullptr ? part->uv[4] * image->width : 0.0f;
  const bool lit = BrkPieceLit(piece, slot, level) != 0;
  // Lit and unlit runs and joins differ by row, 0 or 16; nodes sit in row 32 and differ by column
  // instead.
  float u = 0.0f, v = lit ? 0.0f : 16.0f, w = 16.0f, h = 16.0f;
  if (piece >= 0 && piece < kLevels) {
    w = unit * static_cast<float>(kRunWidths[piece]);
  } else if (piece == kBrkJoin) {
    w = 2.0f * unit;
  } else if (piece == kBrkNode) {
    u = lit ? 0.0f : 16.0f, v = 32.0f;
  } else {
    u = 40.0f, v = 40.0f, w = 88.0f, h = 88.0f;
  }
  cell->uv[0] = u, cell->uv[1] = v, cell->uv[2] = u + w, cell->uv[3] = v + h;
  cell->width = w, cell->height = h;
}

void BrkPiecePos(BrkPlace* at, const LayoutPart* part, int32_t piece, int32_t x_units, int32_t y_units) {
  at->scale_x = part->scale[0].current / 100.0f;
  at->scale_y = part->scale[1].current / 100.0f;
  if (piece == kBrkTopMark) {
    at->x = part->pos[0].current - 36.0f * at->scale_x;
    at->y = part->pos[1].current;
    return;
  }
  // At scale 50 and position 100, column 3 lands at 100 + 16 * 3 * 0.5 = 124.
  at->x = part->pos[0].current + kGrid * static_cast<float>(x_units) * at->scale_x;
  at->y = part->pos[1].current + kGrid * static_cast<float>(y_units) * at->scale_y;
}

int WgtBracket(LayoutPart* part, SeqContext*) {
  const BracketGrid* layout = find_layout(part->user_int[0]);
  if (layout == nullptr || TexFindImage(part->image) == nullptr) return 0;
  const int32_t n = layout->entrants, grid = layout->grid;
  for (int32_t level = 0; level <= kLevels; ++level) {
    for (int32_t i = 0; i < layout->nodes; ++i) {
      // The loops run over the level-0 counts; the index functions give -1 for places a higher
      // level lacks.
      const int32_t x = BrkNodeIndex(i, level, grid);
      if (x < 0 || (level == 0 && !kept_at_level0(n, kBrkNode, i))) continue;
      // Each level sits five cells, 80 pixels at full scale, above the one before.
      draw_piece(part, kBrkNode, i, level, x, -5 * level);
    }
  }
  for (int32_t level = 0; level < kLevels; ++level) {
    for (int32_t i = 0; i < layout->runs; ++i) {
      const int32_t x = BrkSegmentIndex(i, level, grid);
      if (x < 0 || (level == 0 && !kept_at_level0(n, level, i))) continue;
      // The level doubles as the piece number, which picks the run's width.
      draw_piece(part, level, i, level, x, -5 * level);
    }
  }
  for (int32_t level = 0; level < kLevels; ++level) {
    for (int32_t i = 0; i < layout->joins; ++i) {
      const int32_t x = BrkJoinIndex(i, level, grid);
      // Joins sit one cell above their level's nodes and runs. Level 0 is not thinned out here,
      // unlike the two loops above.
      if (x >= 0) draw_piece(part, kBrkJoin, i, level, x, -5 * level - 1);
    }
  }
  draw_piece(part, kBrkTopMark, 0, kLevels, 0, 0);
  return 0;
}

}  // extern "C"
