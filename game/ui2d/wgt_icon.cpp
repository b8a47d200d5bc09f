// The ranking widgets' character and item icons: ten to a row in their atlases.
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"

namespace {

constexpr int32_t kWideIcons = 0x140005;    // 50 x 26
constexpr int32_t kSquareIcons = 0x140004;  // 50 x 50
constexpr float kIconScale = 0.72f;
constexpr float kDy[4] = {-8.0f, 9.0f, 0.0f, -1.0f};

}  // namespace

extern "C" void WgtDrawIcon(const LayoutPart* part, int32_t icon, int32_t type) {
  // type indexes kDy below, and a negative icon would give a rectangle outside the atlas, so both
  // are refused first.
  if (type < 0 || type > 3 || icon < 0) return;
  const bool square = type >= 2;
  const float w = 50.0f, h = square ? 50.0f : 26.0f;
  // Icon 23 is column 3 of row 2: u = 150, and v = 52 in the wide atlas or 100 in the square one.
  const float u = w * static_cast<float>(icon % 10), v = h * static_cast<float>(icon / 10);
  const float uv[4] = {u, v, u + w, v + h};
  static const uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  const float x = part->matrix[12] + (type == 3 ? -112.0f : 45.0f);
  LytDrawImageQuad(nullptr, 0, square ? kSquareIcons : kWideIcons, 0x2000, part->layer, kWhite, uv, w, h, x,
                   part->matrix[13] + kDy[type], kIconScale, kIconScale, 0);
}
