#pragma once
#include <cstdint>
#include <limits>

// A double-precision model of the collision volumes and their tests, written from the
// volumes' rules and judged against the game's float code. Every comparison that decides a
// branch notes how near it was, so a caller can leave out the cases on a boundary.
namespace col_model {

struct V {
  double x = 0, y = 0, z = 0;
};

// Rows 0-2 the axes, row 3 the translation (points are row vectors).
struct Mat {
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

struct Volume {
  uint32_t kind = 1, flags = 0x3;
  bool has_a = true, has_b = false;  // capsule ends on matrices (else fixed world points)
  Mat a, b;                          // sphere and box: a
  V offset_a, offset_b;              // sphere: offset_a; box: the corners
  double radius = 0;
};

struct Contact {
  int touch = 0;
  uint32_t flags = 0;
  V point, normal;
  double depth = 0;
};

struct Judge {
  double nearest = std::numeric_limits<double>::infinity();
  void note(double margin) {
    const double m = margin < 0 ? -margin : margin;
    if (m < nearest) nearest = m;
  }
  bool lt(double a, double b) { return note(a - b), a < b; }
  bool le(double a, double b) { return note(a - b), a <= b; }
};

int test(const Volume& a, const Volume& b, Judge& judge);
Contact test_contact(const Volume& a, const Volume& b, Judge& judge);

}  // namespace col_model
