#pragma once
#include <array>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

using kelprun::u32;

// A clickable rectangle of a panel, in layer pixels.
struct OverlayHitRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// What drawing touched since the last clear: in each layer row the columns [left, right) it
// touched (none where left >= right), and the rows first..end - 1 that bound the touched rows.
// Clearing and blending visit only those columns.
struct DirtyRows {
  int first = 0;
  int end = 0;
  int width = 0;
  std::vector<int> left;
  std::vector<int> right;

  // Sized for a width x height layer, nothing marked.
  void reset(int new_width, int new_height);
  // Widens the touched columns of rows top..bottom - 1 to take columns from..to - 1, clipped to
  // the layer; an empty rectangle marks nothing.
  void mark(int from, int top, int to, int bottom);
  void mark_all() { mark(0, 0, width, height()); }
  // Nothing marked; only the rows that were marked are visited.
  void clear();
  bool empty() const { return first >= end; }
  int height() const { return static_cast<int>(left.size()); }
};

// What a primitive draws into: the layer's premultiplied 0xAARRGGBB pixels (null: measure
// only), its size, and the dirty rows it widens (null: not marked).
struct OverlaySurface {
  u32* pixels = nullptr;
  int width = 0;
  int height = 0;
  DirtyRows* dirty = nullptr;
  // Marks the rectangle [left, right) x [top, bottom) as drawn.
  void mark(int left, int top, int right, int bottom) const {
    if (dirty != nullptr) dirty->mark(left, top, right, bottom);
  }
};

// The host overlay's one picture over the game's frame (emulation thread only): premultiplied
// pixels, 480 x 272 times the layer scale, with what the last composition drew and the hit
// rectangles of its clickable panels.
struct OverlayLayerState {
  std::vector<u32> pixels;
  int width = 0;
  int height = 0;
  bool has_content = false;
  DirtyRows dirty;
  kelprun::u64 generation = 0;  // moves whenever the content changes or is cleared
  std::string content_key;
  std::array<OverlayHitRect, 4> recorder_buttons{};
  bool recorder_panel_shown = false;
  bool recorder_centres_told = false;  // the panel's one line a run was said
  std::array<OverlayHitRect, 7> training_rows{};
  bool training_rows_valid = false;
  bool caption_kept_mode = false;
  std::string last_caption;

  OverlaySurface surface() { return {pixels.data(), width, height, &dirty}; }
  // A new size: the pixels cleared, no content, no dirty rows.
  void resize(int new_width, int new_height);
  // The touched columns of the dirty rows cleared to zero, and nothing marked.
  void clear_dirty_rows();
};

OverlayLayerState& overlay_layer();
void reset_overlay_layer();

// Lays the layer over a 0x00RRGGBB frame of any size (nearest neighbour, touched columns only):
// alpha 0 keeps the frame's pixel, 255 takes the layer's, anything else adds the layer's
// premultiplied colour to the frame's scaled by 255 - alpha.
void blend_overlay_layer(const OverlayLayerState& layer, u32* frame, int frame_width, int frame_height);

// The click at (x, y) as fractions of the picture: 11 + row inside a training tools row while
// they are valid, else 1 to 4 inside a recorder button while that panel is shown, else 0.
int training_overlay_hit(float x_fraction, float y_fraction);

}  // namespace talvok
