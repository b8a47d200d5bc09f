// The text manager's boxes: made from the built-in settings, bound to layout parts, and the
// script's setters and readers of their settings.
#include "core/base/heap.h"
#include "sdk/string.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"

namespace {

constexpr uint32_t kTemplates = 3;
constexpr uint32_t kOwnPartFlags = 0x8;
constexpr int32_t kFramesPerSecond = 30;

// The three built-in settings are the same.
TxtBoxSettings default_settings(void) {
  TxtBoxSettings s;
  // Whatever is not set below starts at 0, including the origin, box height and alignment; the
  // font stays unset until TxtCreateBox fills it in.
  memset(&s, 0, sizeof s);
  s.layout_flags = kTxtWrap | kTxtWrapAtBreak | kTxtTypewriter;
  s.colour = 0x000000FF;
  s.glyph_scale[0] = s.glyph_scale[1] = 1.0f;
  s.char_gap = -2.0f;
  s.line_gap = 1.0f;
  s.box_width = 450.0f;
  s.limit[0] = 20;
  s.limit[1] = 0xFFFFFFFF;
  s.results.count[0] = s.results.count[1] = s.results.word = -1;
  s.char_time = 0x200;
  s.space_time = s.break_time = 0x100;
  return s;
}

// Guards the bindings and scroll tables, whose range is checked separately from that of the box
// table.
bool bound_index(int32_t box) { return box >= 0 && box < static_cast<int32_t>(kTxtBound); }

void free_box(TxtBox* box) {
  // The characters go first, since their pointer lives inside the box.
  if (box->chars != nullptr) HeapFree(&MainHeap, box->chars);
  HeapFree(&MainHeap, box);
}

int32_t truncated(float value) { return static_cast<int32_t>(value); }

}  // namespace

extern "C" {

// Gives null both for an index out of range and for an empty slot, so the setters below ignore
// either with a single test.
TxtBox* TxtGetBox(int32_t box) {
  return box >= 0 && box < static_cast<int32_t>(kTxtBoxes) ? GameTxt.boxes[box] : nullptr;
}

int32_t TxtCreateBox(uint32_t capacity, uint32_t font, uint32_t settings_template) {
  int32_t slot = -1;
  for (uint32_t i = 0; i < kTxtBoxes && slot < 0; ++i) {
    if (GameTxt.boxes[i] == nullptr) slot = static_cast<int32_t>(i);
  }
  // The template number is only range-checked; it selects nothing, as all templates share the same
  // defaults.
  if (slot < 0 || settings_template >= kTemplates) return -1;
  auto* box = static_cast<TxtBox*>(HeapAlloc(&MainHeap, sizeof(TxtBox)));
  if (box == nullptr) return -1;
  memset(box, 0, sizeof *box);
  box->index = slot;
  // A capacity out of range, or a failed allocation, still yields a box, but one with null chars
  // and capacity 0. Code that touches the characters must test for that, as TxtClearBox does.
  if (capacity >= 1 && capacity <= kTxtMaxCapacity) {
    box->chars = static_cast<TxtChar*>(HeapAlloc(&MainHeap, capacity * sizeof(TxtChar)));
    if (box->chars != nullptr) {
      memset(box->chars, 0, capacity * sizeof(TxtChar));
      box->capacity = capacity;
    }
  }
  box->settings = default_settings();
  TxtFont* f = font < kTxtFonts ? GameTxt.fonts[font] : nullptr;
  if (f == nullptr) {
    // The box is not in the table yet, so freeing it is all the undoing needed.
    free_box(box);
    return -1;
  }
  box->settings.font = f;
  // Must come before TxtBindBox, which looks the box up in this table and does nothing when the
  // slot is empty.
  GameTxt.boxes[slot] = box;
  TxtBindBox(slot, nullptr, kOwnPartFlags);
  return slot;
}

void TxtDeleteBox(int32_t index) {
  TxtBox* box = TxtGetBox(index);
  if (box == nullptr) return;
  free_box(box);
  GameTxt.boxes[index] = nullptr;
  // Keeps the next box created in this slot from inheriting the old part pointer and flags.
  if (bound_index(index)) memset(&GameTxt.bindings[index], 0, sizeof GameTxt.bindings[index]);
}

void TxtClearBox(int32_t index) {
  TxtBox* box = TxtGetBox(index);
  if (box == nullptr || box->chars == nullptr) return;
  memset(box->chars, 0, box->capacity * sizeof(TxtChar));
  // The settings are untouched, so colour, layout flags and reveal time carry over to the next
  // text.
  box->count = 0;
}

// Without a part the box takes part n of the manager's layout, reset as a white picture-less
// part.
void TxtBindBox(int32_t index, LayoutPart* part, uint32_t flags) {
  if (!bound_index(index) || TxtGetBox(index) == nullptr) return;
  if (part == nullptr) {
    part = LytGetPart(GameTxt.layout, index);
    if (part != nullptr) {
      LytPartSetup(part, kTexNoImage, 0, 0, 0);
      LytPartSetColor(part, 0, 0xFFFFFFFF);
    }
  }
  // The part can still be null here when the manager's layout has none at this index; the flags
  // are stored all the same.
  GameTxt.bindings[index].part = part;
  GameTxt.bindings[index].flags = flags;
}

void TxtSetColor(int32_t index, uint32_t colour) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.colour = colour;
}

void TxtSetAlign(int32_t index, uint32_t align) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.align = static_cast<uint8_t>(align);
}

void TxtSetLineAlign(int32_t index, uint32_t align) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.line_align = static_cast<uint8_t>(align);
}

void TxtSetBoxScale(int32_t index, float x, float y) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.glyph_scale[0] = x, box->settings.glyph_scale[1] = y;
}

void TxtSetLayer(int32_t index, int32_t layer) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.layer = layer;
}

void TxtSetOrigin(int32_t index, float x, float y) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.origin[0] = x, box->settings.origin[1] = y;
}

void TxtSetLineGap(int32_t index, float gap) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.line_gap = gap;
}

int TxtIsRevealed(int32_t index) {
  const TxtBox* box = TxtGetBox(index);
  return box != nullptr && (box->settings.state & 0x2) != 0 ? 1 : 0;
}

void TxtRevealAll(int32_t index) {
  // Only the clock is moved to its end; the state bit read by TxtIsRevealed is not changed by this
  // call.
  if (TxtBox* box = TxtGetBox(index)) box->settings.current_time = box->settings.total_time;
}

void TxtPause(int32_t index) {
  // A single bit, not a counter: two pauses are undone by one TxtResume.
  if (TxtBox* box = TxtGetBox(index)) box->settings.layout_flags |= kTxtRevealHeld;
}

void TxtResume(int32_t index) {
  if (TxtBox* box = TxtGetBox(index)) box->settings.layout_flags &= ~kTxtRevealHeld;
}

// A period of at least one frame: a one-frame scroll would divide by zero.
void TxtSetScroll(int32_t index, int32_t frames, int32_t vertical) {
  if (!bound_index(index) || TxtGetBox(index) == nullptr) return;
  TxtScroll& s = GameTxt.scroll[index];
  // Each axis has its own bit and period, so both can scroll at once and stopping one leaves the
  // other running.
  const uint32_t bit = vertical != 0 ? 0x2 : 0x1;
  if (frames > 0) {
    s.flags |= bit;
    // The period is half the frames: 60 gives 30, while 1 gives 0 and is raised to 1.
    const int32_t period = frames / 2;
    s.period[vertical != 0 ? 1 : 0] = period > 0 ? period : 1;
  } else {
    s.flags &= ~bit;
  }
}

void TxtFadeBox(int32_t index, int32_t seconds, uint32_t colour) {
  if (!bound_index(index) || TxtGetBox(index) == nullptr) return;
  LayoutPart* own = LytGetPart(GameTxt.layout, index);
  // Fades only a box that is still bound to its own part of the manager's layout; a part supplied
  // by a caller is left alone.
  if (own == nullptr || GameTxt.bindings[index].part != own) return;
  // Two seconds become a tween of 2 * 30 = 60 frames.
  LytPartTweenColor(own, 0, 0, 255, colour, 0, seconds * kFramesPerSecond);
}

int32_t TxtBoxParam(int32_t index, uint32_t value, uint32_t selector, uint32_t limits) {
  TxtBox* box = TxtGetBox(index);
  if (box == nullptr) return -1;
  TxtBoxSettings& s = box->settings;
  // Selectors 0 and 1 read and write x, 2 and 3 read and write y, and 4 and 5 read the two
  // results. Larger ones fall back to reading x.
  if (selector > 5) selector = 0;
  const uint32_t side = selector / 2;  // 0 x, 1 y, 2 the layout results
  // Selector 3 gives side 1 and an odd remainder, so it writes y; selector 5 is odd too, but side
  // 2 is read-only.
  const bool write = selector % 2 == 1 && side < 2;
  if (limits != 0) {
    if (side == 2) return s.results.count[selector - 4];
    if (write) s.limit[side] = value;
    // A write returns the new value. The default y limit 0xFFFFFFFF comes back as -1, the same as
    // for a missing box.
    return static_cast<int32_t>(s.limit[side]);
  }
  if (side == 2) return truncated(s.results.extent[selector - 4]);
  // A reference, so the write below lands in the box's settings and the return reads it back.
  float& size = side == 0 ? s.box_width : s.box_height;
  if (write) size = static_cast<float>(value);
  return truncated(size);
}

}  // extern "C"
