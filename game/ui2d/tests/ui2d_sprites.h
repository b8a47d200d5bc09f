#pragma once
#include <ostream>
#include <vector>

#include "ui2d_guest.h"

// The front pass's sprite commands read back as what a widget test compares: list, image,
// offset, UV origin, the quad's width (corner 2 less corner 0), scale, first colour and mode.
namespace ui2d_test {

struct Sprite {
  u32 layer, image;
  float x, y, u0, v0, width, scale_x, scale_y;
  u32 colour, mode;
};

inline std::vector<Sprite> front_sprites(Ui2dGuest& g) {
  constexpr u32 kFront = 2, kWords = 29;
  const std::vector<Queued> lists = g.queued(kFront);
  std::vector<Sprite> out;
  for (u32 i = 0; i < lists.size(); ++i) {
    const std::vector<u32> c = g.command(kFront, i, kWords);
    out.push_back({lists[i].list, c[28], as_float(c[2]), as_float(c[3]), as_float(c[12]), as_float(c[13]),
                   as_float(c[8]) - as_float(c[4]), as_float(c[20]), as_float(c[21]), c[22], c[27]});
  }
  return out;
}

// The sprites of one image, as (x, y, u0, v0) rows.
struct Placed {
  float x, y, u0, v0;
  bool operator==(const Placed&) const = default;
};

inline void PrintTo(const Placed& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", uv " << p.u0 << " " << p.v0 << ")";
}

template <typename Keep>
std::vector<Placed> placed(const std::vector<Sprite>& sprites, Keep keep) {
  std::vector<Placed> out;
  for (const Sprite& s : sprites) {
    if (keep(s)) out.push_back({s.x, s.y, s.u0, s.v0});
  }
  return out;
}

}  // namespace ui2d_test
