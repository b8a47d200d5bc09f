// Kinds that act on the screen rather than draw a quad: the view rectangles (10, 11, 12)
// handed to the 3D runtime, and the screen capture (270).
#include "render3d/view/view_camera.h"
#include "ui2d/draw2d_capture.h"
#include "ui2d/layout_kinds.h"
#include "ui2d/layout_part.h"

namespace {

constexpr int32_t kScreenWidth = 480, kScreenHeight = 272;

// The head of a view record as the view-rectangle kinds see it.
struct LytViewRecord {
  uint32_t flags;  // bit 0: takes a rectangle
  int32_t rect[4];
};

struct Corners {
  float x0, y0, x1, y1;
};

int32_t clamp(int32_t value, int32_t high) { return value < 0 ? 0 : value > high ? high : value; }

}  // namespace

extern "C" {

int LytKindViewRect(LayoutPart* part, SeqContext*) {
  static constexpr Corners kCorners[] = {
      {-0.5f, -0.5f, 480.5f, 272.5f}, {-239.5f, -135.5f, 240.5f, 136.5f}, {480.5f, 272.5f, -0.5f, -0.5f}};
  auto* view = reinterpret_cast<LytViewRecord*>(static_cast<uintptr_t>(part->kind_data));
  if (view == nullptr || (view->flags & 1) == 0 || part->kind < 10 || part->kind > 12) return 0;
  const Corners& c = kCorners[part->kind - 10];
  int32_t x = clamp(static_cast<int32_t>(c.x0), kScreenWidth);
  int32_t y = clamp(static_cast<int32_t>(c.y0), kScreenHeight);
  int32_t width = clamp(static_cast<int32_t>(c.x1 - c.x0), kScreenWidth);
  int32_t height = clamp(static_cast<int32_t>(c.y1 - c.y0), kScreenHeight);
  if (width > kScreenWidth - x) width = kScreenWidth - x;
  if (height > kScreenHeight - y) height = kScreenHeight - y;
  if (x == kScreenWidth) x = kScreenWidth - 1;
  if (y == kScreenHeight) y = kScreenHeight - 1;
  view->rect[0] = x, view->rect[1] = y, view->rect[2] = width, view->rect[3] = height;
  ViewSetRect(view, view->rect);
  return 0;
}

int LytKindCapture(LayoutPart*, SeqContext*) {
  Draw2dCapture();
  return 0;
}

}  // extern "C"
