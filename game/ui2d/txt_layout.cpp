// A box's frame layout: characters placed along lines (or columns right to left), wrapped and
// limited, each line aligned and shrunk to fit, the block aligned, hidden by the reveal and
// cut by the clip rectangle; and the marquee's scroll.
#include "sdk/string.h"
#include "ui2d/txt_manager.h"
#include "ui2d/txt_walk.h"

namespace {

constexpr uint32_t kNoLimitWord = 0xFFFFFFFF;

// Lines run along one axis and follow each other across the other.
struct Axes {
  int along, across;
  float along_gap, across_gap, across_sign;
  uint32_t along_limit, across_limit;
  float along_box, across_box;
};

Axes axes_of(const TxtBoxSettings& s) {
  if (s.direction == 1) {
    return {1, 0, s.line_gap, s.char_gap, -1.0f, s.limit[1], s.limit[0], s.box_height, s.box_width};
  }
  return {0, 1, s.char_gap, s.line_gap, 1.0f, s.limit[0], s.limit[1], s.box_width, s.box_height};
}

bool limited(uint32_t limit) { return limit != 0 && limit != kNoLimitWord; }

struct Pass {
  TxtBox* box;
  TxtBoxSettings s;  // the working copy: codes 10 and 11 change it
  Axes a;
  float base[2];     // origin + scroll
  float pen[2];
  float line_size;   // the largest size across of the line's characters
  uint32_t line_chars;
  uint32_t line_ends;
  uint8_t line_block_align;  // the alignment the line started with
  float widest, total_across;
  uint32_t most_chars;
  int32_t* line;     // the line's entries
  uint32_t line_count;
};

TxtChar& at(Pass& p, int32_t i) { return p.box->chars[i]; }

float line_length(Pass& p) {
  float end = 0.0f;
  for (uint32_t k = 0; k < p.line_count; ++k) {
    const TxtChar& c = at(p, p.line[k]);
    const float size = p.a.along == 0 ? c.width : c.height;
    const float pos = (p.a.along == 0 ? c.x : c.y) - p.base[p.a.along];
    if (pos + size > end) end = pos + size;
  }
  return end;
}

float& along_of(TxtChar& c, int axis) { return axis == 0 ? c.x : c.y; }
float& size_of(TxtChar& c, int axis) { return axis == 0 ? c.width : c.height; }

// The line aligned along its box side and within itself, then shrunk to fit when it is kept
// whole past the box.
void finish_line(Pass& p) {
  const float length = line_length(p);
  const float box = p.a.along_box;
  const uint32_t part = p.line_block_align % 3;
  const float shift = part == 1 ? (box - length) / 2.0f : part == 2 ? box - length : 0.0f;
  const uint32_t flags = p.s.layout_flags;
  const bool shrink = (flags & kTxtWrap) != 0 && (flags & kTxtKeepOverflow) != 0 && (flags & kTxtWrapAtBreak) == 0 &&
                      box > 0.0f && length > box;
  const float anchor = p.base[p.a.along] + (part == 1 ? box / 2.0f : part == 2 ? box : 0.0f);
  for (uint32_t k = 0; k < p.line_count; ++k) {
    TxtChar& c = at(p, p.line[k]);
    along_of(c, p.a.along) += shift;
    const float gap = p.line_size - size_of(c, p.a.across);
    const float inline_shift = c.line_align == 1 ? gap / 2.0f : c.line_align == 2 ? gap : 0.0f;
    along_of(c, p.a.across) += p.a.across_sign * inline_shift;
    if (shrink) {
      const float factor = box / length;
      float& pos = along_of(c, p.a.along);
      pos = anchor + (pos - anchor) * factor;
      size_of(c, p.a.along) *= factor;
    }
  }
  const float shown = shrink ? box : length;
  if (shown > p.widest) p.widest = shown;
  p.total_across += p.line_size;
  if (p.line_chars > p.most_chars) p.most_chars = p.line_chars;
}

// The pen to the next line (a break or a wrap).
void next_line(Pass& p) {
  finish_line(p);
  const float pitch = p.line_size + p.a.across_gap;
  p.pen[p.a.across] += p.a.across_sign * (pitch > p.s.min_pitch ? pitch : p.s.min_pitch);
  p.pen[p.a.along] = 0.0f;
  p.line_size = 0.0f;
  p.line_chars = 0;
  p.line_count = 0;
  ++p.line_ends;
  p.line_block_align = p.s.align;
}

void place(Pass& p, int32_t i, bool may_move);

// Ends the line after its last break opportunity (a glyph without flag 0x10) and lays the
// characters after it out again on the next line.
void wrap_at_break(Pass& p) {
  uint32_t keep = p.line_count;
  while (keep > 0) {
    const TxtChar& c = at(p, p.line[keep - 1]);
    TxtGlyphInfo info;
    float uv[4];
    TxtGlyph(c.font, c.code, &info, uv);
    if ((info.flags & 0x10) == 0) break;
    --keep;
  }
  if (keep == 0) keep = p.line_count;  // no opportunity: the line ends where it is
  const uint32_t moved = p.line_count - keep;
  int32_t* carried = GameTxt.carried;
  memcpy(carried, p.line + keep, moved * sizeof *carried);
  p.line_count = keep;
  p.line_chars = keep;
  next_line(p);
  for (uint32_t k = 0; k < moved; ++k) place(p, carried[k], false);
}

void place(Pass& p, int32_t i, bool may_move) {
  TxtChar& c = at(p, i);
  TxtGlyphInfo info;
  TxtGlyph(c.font, c.code, &info, c.uv);
  c.width = info.glyph_class != 0 ? info.width * c.scale[0] : 0.0f;
  c.height = info.glyph_class != 0 ? info.height * c.scale[1] : 0.0f;
  c.line_align = p.s.line_align;
  c.flags = (c.flags & ~kTxtHidden) | kTxtPlaced;
  const uint32_t flags = p.s.layout_flags;
  const float along = size_of(c, p.a.along), across = size_of(c, p.a.across);
  if ((flags & kTxtWrap) != 0) {
    const bool past = (limited(p.a.along_limit) && p.line_chars + 1 > p.a.along_limit) ||
                      (p.a.along_box > 0.0f && p.pen[p.a.along] + along + p.a.along_gap > p.a.along_box);
    if (past && (flags & kTxtWrapAtBreak) != 0 && p.line_chars > 0) {
      if (may_move) {
        wrap_at_break(p);
      } else {
        next_line(p);
      }
    } else if (past && (flags & kTxtKeepOverflow) == 0) {
      c.flags |= kTxtHidden;
      return;
    }
  }
  if (p.line_count >= kTxtLineEntries) {
    c.flags |= kTxtHidden;
    return;
  }
  c.x = p.base[0] + p.pen[0];
  c.y = p.base[1] + p.pen[1];
  if ((flags & kTxtWrap) != 0) {
    const float across_pen = p.pen[p.a.across] < 0.0f ? -p.pen[p.a.across] : p.pen[p.a.across];
    if ((limited(p.a.across_limit) && p.line_ends > p.a.across_limit) ||
        (p.a.across_box > 0.0f && across_pen + across > p.a.across_box)) {
      c.flags |= kTxtHidden;
    }
  }
  if ((flags & kTxtTypewriter) != 0 && (c.time < 0 || static_cast<uint32_t>(c.time) > p.s.current_time)) {
    c.flags |= kTxtHidden;
  }
  p.pen[p.a.along] += along + p.a.along_gap;
  if (across > p.line_size) p.line_size = across;
  ++p.line_chars;
  p.line[p.line_count++] = i;
}

// The quad cut to the clip rectangle, its UVs in proportion; hidden when nothing is left.
void clip(TxtChar& c, const float* rect) {
  const float lo[2] = {rect[0], rect[1]}, hi[2] = {rect[0] + rect[2], rect[1] + rect[3]};
  float* pos[2] = {&c.x, &c.y};
  float* size[2] = {&c.width, &c.height};
  for (int k = 0; k < 2; ++k) {
    const float p0 = *pos[k], p1 = *pos[k] + *size[k];
    if (p1 <= lo[k] || p0 >= hi[k] || *size[k] <= 0.0f) {
      c.flags |= kTxtHidden;
      return;
    }
    const float u0 = c.uv[k], u1 = c.uv[k + 2];
    const float a = p0 < lo[k] ? lo[k] : p0, b = p1 > hi[k] ? hi[k] : p1;
    c.uv[k] = u0 + (u1 - u0) * (a - p0) / (p1 - p0);
    c.uv[k + 2] = u0 + (u1 - u0) * (b - p0) / (p1 - p0);
    *pos[k] = a;
    *size[k] = b - a;
  }
}

}  // namespace

extern "C" {

void TxtLayout(TxtBox* box) {
  if (box->chars == nullptr) return;
  for (uint32_t i = 0; i < box->capacity; ++i) box->chars[i].flags &= ~(kTxtHidden | kTxtPlaced);
  Pass p;
  memset(&p, 0, sizeof p);
  p.box = box;
  p.s = box->settings;
  p.a = axes_of(p.s);
  p.base[0] = p.s.origin[0] + p.s.scroll[0];
  p.base[1] = p.s.origin[1] + p.s.scroll[1];
  p.line = GameTxt.line;
  p.line_block_align = p.s.align;
  TxtWalker w;
  TxtWalkBegin(&w, box, kTxtWalkLayout);
  bool ended = false;
  for (int32_t i = TxtWalkNext(&w); i >= 0; i = TxtWalkNext(&w)) {
    const TxtChar& c = box->chars[i];
    if (c.kind == kTxtCharacter) {
      place(p, i, true);
      continue;
    }
    if (c.kind != kTxtControl) continue;
    const int32_t a = c.operand_count > 0 ? c.operands[0] : 0;
    if (c.code == kTxtBreak) next_line(p);
    if (c.code == kTxtAlign) p.s.align = static_cast<uint8_t>(a);
    if (c.code == kTxtLineAlign) p.s.line_align = static_cast<uint8_t>(a);
    if (c.code == kTxtEnd) ended = true;
  }
  if (ended || p.line_count > 0) finish_line(p);
  // The block along its box side across the lines.
  const uint32_t part = p.s.align / 3 % 3;
  const float room = p.a.across_box - p.total_across;
  float shift = part == 1 ? room / 2.0f : part == 2 ? room : 0.0f;
  if (p.a.across_sign < 0.0f) shift = part == 0 ? room : part == 1 ? room / 2.0f : 0.0f;
  for (uint32_t i = 0; i < box->capacity; ++i) {
    TxtChar& c = box->chars[i];
    if ((c.flags & kTxtPlaced) == 0) continue;
    along_of(c, p.a.across) += p.a.across_sign * shift;
    if ((p.s.layout_flags & kTxtClip) != 0 && (c.flags & kTxtHidden) == 0) clip(c, p.s.clip);
  }
  TxtLayoutResults& r = box->settings.results;
  r.extent[p.a.along] = p.widest;
  r.extent[p.a.across] = p.total_across;
  r.count[p.a.along] = static_cast<int32_t>(p.most_chars);
  r.count[p.a.across] = static_cast<int32_t>(p.line_ends);
  r.word = 0;
  if ((box->settings.layout_flags & kTxtTypewriter) != 0) {
    if (box->settings.current_time >= box->settings.total_time) {
      box->settings.state |= 0x2;
    } else {
      box->settings.state &= ~0x2u;
    }
  }
}

// Horizontal only, in a box with a width: the text runs toward -x and comes back from the
// far side of its limit.
void TxtMarquee(TxtBox* box, const TxtScroll* scroll) {
  TxtBoxSettings& s = box->settings;
  const float width = s.box_width;
  if ((scroll->flags & 0x1) == 0 || width <= 0.0f) return;
  const uint32_t part = s.align % 3;
  const float extent = s.results.extent[0];
  const float limit = part == 0 ? extent : part == 1 ? (extent + width) / 2.0f : width;
  const int32_t period = scroll->period[0] > 0 ? scroll->period[0] : 1;
  s.scroll[0] -= width / static_cast<float>(period);
  if (s.scroll[0] < -limit) s.scroll[0] = limit;
}

}  // extern "C"
