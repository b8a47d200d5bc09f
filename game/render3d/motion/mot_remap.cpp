#include "render3d/motion/mot_remap.h"

namespace {

// Ranges swapped with the range after them, in order: 8-11 with 12-15, 16-18 with 19-21,
// 30-34 with 35-39, 40-45 with 46-51, 60-74 with 75-89.
struct Swap {
  int16_t first;
  int16_t length;
};
constexpr Swap kSwaps[] = {{8, 4}, {16, 3}, {30, 5}, {40, 6}, {60, 15}};

constexpr MotRemapTables make_tables() {
  MotRemapTables t{};
  t.normal[0] = t.mirror[0] = kMotRemapNodes;
  for (int16_t n = 0; n < kMotRemapNodes; ++n) t.normal[1 + n] = t.mirror[1 + n] = n;
  for (const Swap& s : kSwaps) {
    for (int16_t i = 0; i < s.length; ++i) {
      const auto left = static_cast<int16_t>(s.first + i);
      const auto right = static_cast<int16_t>(s.first + s.length + i);
      t.mirror[1 + left] = right;
      t.mirror[1 + right] = left;
    }
  }
  return t;
}

}  // namespace

constinit const MotRemapTables MotRemap = make_tables();
