/*
 * Turns a digit or a character into its rectangle in a texture atlas by arithmetic on fixed cell
 * sizes. Both lookups write through one helper, so a cell's drawn size equals its UV span. They
 * treat unknown input differently: the digit lookup falls back to 0, while the ASCII lookup leaves
 * the cell as it was.
 */
#include "ui2d/widgets.h"

namespace {

void set(WgtCell* cell, float u0, float v0, float u1, float v1) {
  cell->uv[0] = u0, cell->uv[1] = v0, cell->uv[2] = u1, cell->uv[3] = v1;
  cell->width = u1 - u0;
  cell->height = v1 - v0;
}

// The second large row's separators, cells 10-13: u0 and u1.
constexpr float kSeparators[4][2] = {{451, 463}, {471, 485}, {441, 448}, {423, 441}};

}  // namespace

extern "C" {

void WgtDigitCell(WgtCell* cell, int32_t value, int32_t style) {
  if (style == 2) {
    if (value < 1 || value > 9) return set(cell, 450, 66, 462, 82);
    // Digits 1-9 sit three to a row below the 0: 5 has index 4, so column 1 and row 1, u = 462 and
    // v = 98.
    const float u = 450.0f + 12.0f * static_cast<float>((value - 1) % 3);
    const float v = 82.0f + 16.0f * static_cast<float>((value - 1) / 3);
    return set(cell, u, v, u + 12.0f, v + 16.0f);
  }
  const float v = style == 1 ? 156.0f : 130.0f;
  if (style == 1 && value >= 10 && value <= 13) {
    return set(cell, kSeparators[value - 10][0], v, kSeparators[value - 10][1], v + 26.0f);
  }
  if (value < 0 || value > 9) value = 0;
  const float u = 202.0f + 22.0f * static_cast<float>(value);
  set(cell, u, v, u + 22.0f, v + 26.0f);
}

int WgtAsciiCell(WgtCell* cell, int32_t c) {
  int32_t n;
  if (c >= '0' && c <= '9') {
    // The subtractions give consecutive cells, 21 to a row: digits 27-36, capitals 48-73, small
    // letters 74-99. 'A' is 65 - 17 = 48, column 6 of row 2.
    n = c - 21;
  } else if (c >= 'A' && c <= 'Z') {
    n = c - 17;
  } else if (c >= 'a' && c <= 'z') {
    n = c - 23;
  } else if (c == '-' || c == '_') {
    set(cell, 228, 0, 240, 12);
    return 1;
  } else {
    return 0;
  }
  const float u = 12.0f * static_cast<float>(n % 21), v = 12.0f * static_cast<float>(n / 21);
  set(cell, u, v, u + 12.0f, v + 12.0f);
  return 1;
}

}  // extern "C"
