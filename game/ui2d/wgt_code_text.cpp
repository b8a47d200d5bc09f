// Lines of code text: a 12-entry id list drawn glyph by glyph from the code-text pages, the
// pen stepping by whole cells, by the kerning step or by a fixed step.
#include "gamedata/id_list.h"
#include "text/text_kern.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

constexpr uint32_t kHalfSpace = 0xFF20;
constexpr int32_t kPages[] = {0x10000, 0x10001, 0x10000, 0x10001, 0x10000, 0x10001};
constexpr int32_t kPageCount = sizeof kPages / sizeof kPages[0];

// How a font's glyph codes are laid out: glyphs to a page and to a row, the cell size in texels,
// and the index in kPages where its pages begin.
struct FontGrid {
  uint32_t per_page, columns;
  float cell;
  uint32_t first_page;
};
constexpr FontGrid kSmall = {441, 21, 12.0f, 0};
constexpr FontGrid kLarge = {253, 23, 22.0f, 2};

// The page image and UV rectangle of a glyph code; false when its page has no image id.
bool glyph(uint32_t code, bool small, int32_t* image, float* uv) {
  const FontGrid& f = small ? kSmall : kLarge;
  // Small code 500 is on page 1 with n = 59, column 17 of row 2, so its UV starts at (204, 24).
  // Large code 300 is on page 1 + 2 = 3 with n = 47, column 1 of row 2, at (22, 44).
  const uint32_t page = code / f.per_page + f.first_page;
  if (page >= static_cast<uint32_t>(kPageCount)) return false;
  const uint32_t n = code % f.per_page;
  *image = kPages[page];
  uv[0] = static_cast<float>(n % f.columns) * f.cell;
  uv[1] = static_cast<float>(n / f.columns) * f.cell;
  uv[2] = uv[0] + f.cell;
  uv[3] = uv[1] + f.cell;
  return true;
}

constexpr uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr float kCodeTextCell = 12.0f;

}  // namespace

extern "C" {

// Measuring and drawing share this one walk, so a width taken with draw 0 matches the line drawn
// later with the same settings. An empty list gives 0.
float WgtCodeLineRun(const WgtCodeLine* line, const IdList* list, int32_t draw) {
  float pen = line->x, width = 0.0f;
  for (int32_t i = 0; i < kIdListEntries; ++i) {
    const uint32_t code = IdListGet(list, i);
    if (code == kIdListEnd) break;
    // The pen moves before a glyph, by a step that depends on the one before it; the first glyph
    // stays at x. After a half space the step is half a cell, whatever the fixed step or kerning
    // says.
    if (i > 0) {
      const uint32_t previous = IdListGet(list, i - 1);
      if (previous == kHalfSpace) {
        pen += line->cell_width / 2.0f * line->scale_x;
      } else if (line->fixed_step != 0.0f) {
        pen += line->fixed_step * line->scale_x;
      } else if (line->kerning != 0) {
        pen = TextKernAdvance(pen, line->cell_width, line->scale_x, list, i);
      } else {
        pen += line->cell_width * line->scale_x;
      }
    }
    const float own = code == kHalfSpace ? line->cell_width / 2.0f : line->cell_width;
    // Overwritten for each glyph, so the last one decides: three plain 12-pixel glyphs at scale 1
    // give 24 + 12 = 36. It is set before the skip below, so a code without a page still takes up
    // its place.
    width = pen + own * line->scale_x - line->x;
    int32_t image;
    float uv[4];
    // image and uv are filled only when glyph returns true, so the quad may be queued only after
    // that test.
    if (draw == 0 || code == kHalfSpace || !glyph(code, line->small_font != 0, &image, uv)) continue;
    LytDrawImageQuad(nullptr, 0, image, line->mode, line->layer, line->colours, uv, line->cell_width,
                     line->cell_height, pen, line->y, line->scale_x, line->scale_y, 0);
  }
  return width;
}

void WgtDrawCodeText(const LayoutPart* part, int32_t list_kind, int32_t mode) {
  uint8_t small = 1;
  // Modes 0 and 2 take player 0's list and mode 1 player 1's. No id is passed in, so the ranking
  // widgets store theirs in GameBattle.player_slots before they call.
  const IdList* list = IdListSelect(mode % 2, list_kind, &small);
  if (list == nullptr) return;
  static const float kDy[3] = {-8.0f, 8.0f, 0.0f};
  const bool beside_tag = part->user_int[1] == 8 || part->user_int[1] == 9;
  WgtCodeLine line = {};
  line.x = part->matrix[12] + (beside_tag ? -70.0f : 75.0f);
  // The range test guards the index into kDy; another mode gets no vertical offset.
  line.y = part->matrix[13] + (mode >= 0 && mode <= 2 ? kDy[mode] : 0.0f);
  line.cell_width = line.cell_height = kCodeTextCell;
  line.scale_x = part->scale[0].current / 100.0f;
  line.scale_y = part->scale[1].current / 100.0f;
  line.small_font = 1;
  line.kerning = 1;
  line.colours = kWhite;
  line.mode = part->draw_mode | 0x2000;
  line.layer = part->layer + 1;
  WgtCodeLineRun(&line, list, 1);
}

}  // extern "C"
