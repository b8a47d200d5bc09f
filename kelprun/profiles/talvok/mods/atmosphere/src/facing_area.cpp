/*
 * Estimates how much of a draw faces the camera by summing a weight for each triangle and,
 * separately, for those seen nearly head-on. facing_area_ratio picks the vertex indices and weigh
 * adds each triangle to the two sums. The camera is the origin of the coordinates used.
 */
#include "talvok/stage_look/facing_area.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace talvok {
namespace {

using kelprun::u32;
using Vec = std::array<double, 3>;

Vec haze_position(const ClipVertex& v) { return {v.stage[0], v.stage[1], v.stage[2]}; }
Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

struct Weights {
  double total = 0;
  double facing = 0;
};

void weigh(std::span<const ClipVertex> vertices, std::size_t count, std::size_t i, std::size_t j, std::size_t k,
           Weights& weights) {
  const std::size_t end = std::min(vertices.size(), count);
  if (i >= end || j >= end || k >= end) return;
  const Vec a = haze_position(vertices[i]);
  const Vec b = haze_position(vertices[j]);
  const Vec c = haze_position(vertices[k]);
  const Vec n = cross(minus(b, a), minus(c, a));
  const Vec g = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
  const double n_length = std::sqrt(dot(n, n));
  const double g_length = std::sqrt(dot(g, g));
  // A triangle without area has no normal, and one centred on the camera would divide by zero
  // below.
  if (!(n_length > 0) || !(g_length > 0)) return;
  // The length of n is twice the area; the factor cancels in the final ratio. Dividing by the
  // squared distance makes near triangles count for more.
  const double w = n_length / (g_length * g_length);
  weights.total += w;
  // The absolute value makes the winding irrelevant, so strips need no flip on odd triangles.
  if (std::fabs(dot(g, n)) >= 0.97 * n_length * g_length) weights.facing += w;
}

}  // namespace

float facing_area_ratio(std::span<const ClipVertex> vertices, kelprun::i32 primitive_type, std::size_t count,
                        std::optional<std::span<const u32>> triangles) {
  Weights weights;
  if (triangles) {
    for (std::size_t t = 0; t + 2 < triangles->size(); t += 3) {
      weigh(vertices, count, (*triangles)[t], (*triangles)[t + 1], (*triangles)[t + 2], weights);
    }
  } else if (primitive_type == 3) {
    for (std::size_t t = 0; t + 2 < count; t += 3) weigh(vertices, count, t, t + 1, t + 2, weights);
  } else if (primitive_type == 4 || primitive_type == 5) {
    // For k = 3 a strip takes vertices 1, 2, 3 and a fan 0, 2, 3.
    for (std::size_t k = 2; k < count; ++k) weigh(vertices, count, primitive_type == 4 ? k - 2 : 0, k - 1, k, weights);
  } else {
    return 0;
  }
  return weights.total > 0 ? static_cast<float>(weights.facing / weights.total) : 0.0f;
}

}  // namespace talvok
