/*
 * Steps a chain by one frame per simulate() call: a joint's axis row is tilted back towards where
 * the joint stood before, the rows are made a rotation again, and the result is turned into three
 * integer angles against the rest matrix, relaxed, clamped and composed back. Joints run from root
 * to tip, because each builds on the world matrix its parent left. pose_all() has to precede
 * define(), which records bind matrices and world positions; after that the joints carry position
 * and velocity between frames. The matrix elements that hold each order's sines and cosines are
 * found once by sampling and then cached.
 */
#include "chain_sim_model.h"

#include <cmath>
#include <random>

namespace chain_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnitsPerRadian = 65536.0 / (2.0 * kPi);
// Indexed by order, 0 to 5. A row lists the axes (0 X, 1 Y, 2 Z) as exact_rotations() composes
// them; the middle one is the axis whose angle table_euler() reads through the arcsine.
constexpr int kSequences[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};

// Row-major, with the translation in row 3 (elements 12 to 14).
double& at(Mat4d& m, int r, int c) { return m[4 * r + c]; }
double at(const Mat4d& m, int r, int c) { return m[4 * r + c]; }

Vec3d row(const Mat4d& m, int r) { return {at(m, r, 0), at(m, r, 1), at(m, r, 2)}; }
void set_row(Mat4d& m, int r, const Vec3d& v) {
  for (int c = 0; c < 3; ++c) at(m, r, c) = v[c];
}
double dot(const Vec3d& a, const Vec3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3d normalised(const Vec3d& v) {
  const double l = std::sqrt(dot(v, v));
  return {v[0] / l, v[1] / l, v[2] / l};
}
Vec3d cross(const Vec3d& a, const Vec3d& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The rotation rows rebuilt around row `primary` with `secondary` next, the third row the
// cross product (negated for Z).
void orthonormalise(Mat4d& m, int axis) {
  // For axis 2 the secondary row is Y, and Z x Y gives -X, hence the negation that keeps the rows
  // right-handed. The two input rows must be non-zero and not parallel, or normalising divides by
  // zero.
  static constexpr int kSecondary[3] = {1, 2, 1};
  const Vec3d a = normalised(row(m, axis));
  const Vec3d s = row(m, kSecondary[axis]);
  const double along = dot(a, s);
  const Vec3d b = normalised({s[0] - along * a[0], s[1] - along * a[1], s[2] - along * a[2]});
  Vec3d c = normalised(cross(a, b));
  if (axis == 2) c = {-c[0], -c[1], -c[2]};
  set_row(m, axis, a);
  set_row(m, kSecondary[axis], b);
  set_row(m, 3 - axis - kSecondary[axis], c);
}

Mat4d affine_inverse(const Mat4d& m) {
  Mat4d out = identity();
  const double det = at(m, 0, 0) * (at(m, 1, 1) * at(m, 2, 2) - at(m, 1, 2) * at(m, 2, 1)) -
                     at(m, 0, 1) * (at(m, 1, 0) * at(m, 2, 2) - at(m, 1, 2) * at(m, 2, 0)) +
                     at(m, 0, 2) * (at(m, 1, 0) * at(m, 2, 1) - at(m, 1, 1) * at(m, 2, 0));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Cyclic indices give each cofactor its sign without a separate factor. The determinant must
      // not be zero; unlike rigid_inverse(), this also holds for a parent whose rows are scaled.
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      at(out, r, c) = (at(m, r1, c1) * at(m, r2, c2) - at(m, r1, c2) * at(m, r2, c1)) / det;
    }
  }
  for (int c = 0; c < 3; ++c) {
    at(out, 3, c) = -(at(m, 3, 0) * at(out, 0, c) + at(m, 3, 1) * at(out, 1, c) + at(m, 3, 2) * at(out, 2, c));
  }
  return out;
}

// The arccosine table's entry (16-bit units) and the arctangent table's, as the game fills them.
int32_t acos_entry(int index) {
  if (index >= 16384) return 0;
  // This entry departs from the formula, which would give 162 here.
  if (index == 16383) return 91;
  return static_cast<int32_t>(kUnitsPerRadian * std::acos(index / 8192.0 - 1.0));
}
int32_t atan_of_ratio(double r) {
  // Rounds to the nearest of 2048 steps, then truncates the angle: a ratio of 0.5 is index 1024
  // and gives 4836 units. A ratio of 1 gives 8192, which is 45 degrees.
  const int index = static_cast<int>(std::min(std::max(2048.0 * r, 0.0), 2048.0) + 0.5);
  return index >= 2048 ? 8192 : static_cast<int32_t>(kUnitsPerRadian * std::atan(index / 2048.0));
}
int32_t table_asin(double s) {
  // The index is truncated, not rounded, and clamped, so a sine slightly beyond 1 still lands in
  // the table. A sine of 0.5 is index 12288, whose entry is 10922, giving 5462 units against an
  // exact 5461.33.
  const double scaled = (s + 1.0) * 8192.0;
  const int index = scaled > 0 ? static_cast<int>(std::min(scaled, 16384.0)) : 0;
  return 0x4000 - acos_entry(index);
}
// The angle of (x, y) by octants over the arctangent table.
int32_t table_atan2(double y, double x) {
  // Each branch divides the smaller magnitude by the larger, so the ratio stays within the table's
  // 0 to 1. For x = -1, y = 1 the result is q + 8192 = 24576, or 135 degrees. The origin gives 0.
  constexpr int32_t q = 0x4000, h = 0x8000;
  if (y >= 0) {
    if (x >= 0) return y >= x ? (y == 0 ? 0 : q - atan_of_ratio(x / y)) : atan_of_ratio(y / x);
    return y >= -x ? q + atan_of_ratio(-x / y) : h - atan_of_ratio(y / -x);
  }
  if (x >= 0) {
    if (x == 0) return -q;
    return x <= -y ? -q + atan_of_ratio(x / -y) : -atan_of_ratio(-y / x);
  }
  return y <= x ? -q - atan_of_ratio(x / y) : atan_of_ratio(y / x) - h;
}

// Where a rotation keeps the sines and cosines of its angles, found from sampled rotations:
// element (r, c) times sign equals the named product for every sample.
struct Term {
  // Stays -1 when no element matched; value() must not be given such a term.
  int index = -1;
  double sign = 0;
};
struct EulerTerms {
  Term middle_sine, first_sine, first_cosine, third_sine, third_cosine;
};

Mat4d exact_rotations(int order, const std::array<double, 3>& angles) {
  Mat4d m = identity();
  for (const int axis : kSequences[order]) {
    Mat4d r = identity();
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const double s = std::sin(angles[axis]), c = std::cos(angles[axis]);
    at(r, a, a) = c, at(r, a, b) = s, at(r, b, a) = -s, at(r, b, b) = c;
    m = multiply(r, m);
  }
  return m;
}

Term find_term(int order, double (*value)(const std::array<double, 3>&, const int*)) {
  // The fixed seed makes the search repeatable. Angles stay short of 90 degrees (about 1.57), so
  // no cosine in the samples vanishes or turns negative.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> angle(-1.3, 1.3);
  std::vector<std::array<double, 3>> samples(8);
  for (auto& s : samples) s = {angle(random), angle(random), angle(random)};
  for (int index = 0; index < 11; ++index) {
    // Skips the fourth column, leaving the nine rotation elements.
    if (index % 4 == 3) continue;
    for (const double sign : {1.0, -1.0}) {
      bool all = true;
      for (const auto& s : samples) {
        all = all && std::fabs(sign * exact_rotations(order, s)[index] - value(s, kSequences[order])) < 1e-12;
      }
      if (all) return {index, sign};
    }
  }
  return {};
}

EulerTerms terms_of(int order) {
  return {find_term(order, [](const std::array<double, 3>& a, const int* s) { return std::sin(a[s[1]]); }),
          find_term(order, [](const std::array<double, 3>& a, const int* s) { return std::sin(a[s[0]]) * std::cos(a[s[1]]); }),
          find_term(order, [](const std::array<double, 3>& a, const int* s) { return std::cos(a[s[0]]) * std::cos(a[s[1]]); }),
          find_term(order, [](const std::array<double, 3>& a, const int* s) { return std::sin(a[s[2]]) * std::cos(a[s[1]]); }),
          find_term(order, [](const std::array<double, 3>& a, const int* s) { return std::cos(a[s[2]]) * std::cos(a[s[1]]); })};
}

const EulerTerms& terms(int order) {
  // Built on the first call only, since the search composes many matrices; the returned reference
  // stays valid afterwards.
  static const std::array<EulerTerms, 6> all = {terms_of(0), terms_of(1), terms_of(2),
                                                terms_of(3), terms_of(4), terms_of(5)};
  return all[order];
}

double value(const Mat4d& m, const Term& t) { return t.sign * m[t.index]; }

Mat4d rigid_inverse(const Mat4d& r) {
  Mat4d out = identity();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) at(out, i, j) = at(r, j, i);
  }
  for (int c = 0; c < 3; ++c) {
    at(out, 3, c) = -(at(r, 3, 0) * at(out, 0, c) + at(r, 3, 1) * at(out, 1, c) + at(r, 3, 2) * at(out, 2, c));
  }
  return out;
}

}  // namespace

std::array<int32_t, 3> table_euler(const Mat4d& m, int order) {
  const EulerTerms& t = terms(order);
  const int* s = kSequences[order];
  std::array<int32_t, 3> out{};
  // Results are stored by axis, not by place in the sequence. The middle angle stays within a
  // quarter turn; its cosine is a common factor of both arguments below and cancels in their
  // ratio.
  out[s[1]] = table_asin(value(m, t.middle_sine));
  out[s[0]] = table_atan2(value(m, t.first_sine), value(m, t.first_cosine));
  out[s[2]] = table_atan2(value(m, t.third_sine), value(m, t.third_cosine));
  return out;
}

SimModel::SimModel() {
  for (int b = 0; b < 12; ++b) {
    local[b] = world[b] = rest[b] = identity();
    parent[b] = b - 1;
  }
}

void SimModel::rebuild(int bone) {
  world[bone] = parent[bone] < 0 ? local[bone] : multiply(local[bone], world[parent[bone]]);
}

void SimModel::pose_all() {
  // Ascending order works only while every parent has a lower index than its child.
  for (int b = 0; b < 12; ++b) rebuild(b);
}

void SimModel::define(int first, int n) {
  // Limits and weights are not set here. In a new joint max and min are both 0, which clamps every
  // angle to 0 until the caller fills them.
  joints.resize(n);
  for (int i = 0; i < n; ++i) {
    joints[i].node = first + i;
    joints[i].bind = local[first + i];
    joints[i].last = row(world[first + i], 3);
  }
}

void SimModel::simulate() {
  const int axis = (chain_flags & 0x200) ? 1 : (chain_flags & 0x400) ? 2 : 0;
  const int n = static_cast<int>(joints.size());
  for (int i = (chain_flags & 0x8) ? 1 : 0; i < n; ++i) {
    SimJoint& j = joints[i];
    const int b = j.node;
    const int next = i + 1 < n ? joints[i + 1].node : -1;
    if (i == 0 && (chain_flags & 0x40)) {
      if (next >= 0) world[next] = multiply(local[next], world[b]);
      continue;
    }
    if (j.flags & 0x20) {
      // Bit 0x4 flips on each visit and the joint moves only when it becomes set: from 0x20 alone
      // the first frame runs and the second is skipped.
      j.flags ^= 0x4;
      if (!(j.flags & 0x4)) continue;
    }
    for (int c = 0; c < 4; ++c) at(local[b], 3, c) = at(j.bind, 3, c);
    rebuild(b);
    Mat4d w = world[b];
    const Vec3d p = row(w, 3);
    // Points from the present position back to the previous one, so adding it makes the joint lag
    // behind its parent.
    const Vec3d d = {j.last[0] - p[0], j.last[1] - p[1], j.last[2] - p[2]};
    const double step = std::sqrt(dot(d, d));
    if ((step > 0.27 && step < 0.33) || (step > 0.0045 && step < 0.0055)) ++near_threshold;
    if (step > 0.3 || step < 0.005) {
      // Outside the thresholds only the downward pull acts, and the stored velocity is neither
      // used nor decayed.
      at(w, axis, 1) -= params[3];
    } else {
      at(w, axis, 0) += d[0] * params[0];
      at(w, axis, 1) += d[1] * params[1] - params[3];
      at(w, axis, 2) += d[2] * params[2];
      for (int k = 0; k < 3; ++k) {
        j.velocity[k] = (j.velocity[k] + d[k] * params[4]) * 0.8;
        at(w, axis, k) -= j.velocity[k];
      }
    }
    orthonormalise(w, axis);
    if (parent[b] >= 0) rebuild(parent[b]);
    // Back to the parent's space, undoing local times parent world. A joint without a parent keeps
    // its old local matrix, so the tilt above has no effect on it.
    Mat4d l = parent[b] < 0 ? local[b] : multiply(w, affine_inverse(world[parent[b]]));
    // The angles against the rest matrix, relaxed and clamped, composed back.
    const Mat4d relative = multiply(l, rigid_inverse(rest[b]));
    const std::array<int32_t, 3> units = table_euler(relative, order[b]);
    std::array<int32_t, 3> composed{};
    for (int k = 0; k < 3; ++k) {
      // Where the rest matrix reverses an axis, the angle is negated before the limits and again
      // after them, so rest, max and min apply to the mirrored angle.
      const bool flip = at(rest[b], k, k) < -0.95;
      double degrees = units[k] * (360.0 / 65536.0) * (flip ? -1 : 1);
      // The weight is the share of the way to the rest angle: with rest 0 and weight 0.75, 40
      // degrees becomes 10. Both 0 and 1 leave the angle unchanged.
      if (j.weights[k] < 1) degrees += j.weights[k] * (j.rest[k] - degrees);
      degrees = std::min(degrees, j.max[k]);
      degrees = std::max(degrees, j.min[k]);
      // Truncates towards zero: 20 degrees is 3640.9 units and becomes 3640.
      composed[k] = static_cast<int32_t>(degrees * (65536.0 / 360.0)) * (flip ? -1 : 1);
    }
    l = multiply(rotations(order[b], composed), rest[b]);
    // The translation comes from the bind matrix, so a joint turns but never stretches away from
    // its parent; the scale below touches only the three rotation rows.
    for (int c = 0; c < 4; ++c) at(l, 3, c) = at(j.bind, 3, c);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) at(l, r, c) *= scale[r];
    }
    local[b] = l;
    rebuild(b);
    if (next >= 0) world[next] = multiply(local[next], world[b]);
    // The position from before the tilt, which is what the next frame's displacement is measured
    // from.
    j.last = p;
  }
}

}  // namespace chain_test
