/*
 * Works out on the host the memory image a collision file should become once it is built at a
 * given address. build_col starts from the bytes of write_col, walks one byte cursor through the
 * tables in file order and writes absolute addresses into their pointer words. For each mesh,
 * analyse sorts the triangles by facing, adds the colour bits from surface and lets merge join
 * wall pairs into quads. Triangles are handled in order, because a wall is compared with earlier
 * ones that already have their normal and flags.
 */
#include "col_build_model.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace col_model {
namespace {

using talvok::asset_writer::ColFile;
using kelprun::u32;

using P = std::array<double, 3>;
P sub(P a, P b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(P a, P b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
P cross(P a, P b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
P unit(P a) {
  const double l = std::sqrt(dot(a, a));
  return l > 0 ? P{a[0] / l, a[1] / l, a[2] / l} : a;
}

struct Tri {
  std::array<int, 4> v{}, c{};
  u32 flags = 0;
  P normal{0, 0, 1};
};

// Returns the lowest of eleven steps whose top, 255 * l / 10 rounded to nearest, reaches the
// value: 26 gives 1, 27 gives 2 and 128 gives 5.
int level(u32 value) {
  for (int l = 0; l < 10; ++l)
    if (static_cast<int>(std::trunc(255 * (l / 10.0) + 0.5)) >= static_cast<int>(value)) return l;
  return 10;
}

// Averages each channel over the corners with integer division, then picks bits by level. Three
// corners of 0xFF808080 average 128, level 5, and give 0x200 | 0x100000 | 0x80000000.
u32 surface(const ColFile& f, int colour_list, const Tri& t) {
  const auto& colours = (*f.colour_lists)[colour_list];
  const int n = (t.flags & 2) ? 4 : 3;
  u32 sum[3] = {0, 0, 0};
  for (int k = 0; k < n; ++k)
    for (int ch = 0; ch < 3; ++ch) sum[ch] += (colours[t.c[k]] >> (8 * ch)) & 0xFF;
  const int r = level(sum[0] / n), g = level(sum[1] / n), b = level(sum[2] / n);
  u32 flags = 0;
  // Level 10 red gives 0x100, the same bit analyse sets for a file without colour lists.
  const u32 red[11] = {0, 0, 0, 0, 0, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x100};
  flags |= red[r];
  if (g >= 1 && g <= 5) flags |= 0x100000;
  if (g == 6) flags |= 0x200000;
  if (g == 7) flags |= 0x400000;
  if (b >= 3 && b <= 5) flags |= 0x80000000;
  if (b == 6) flags |= 0x800000;
  if (b >= 7 && b <= 9) flags |= 0x8;
  return flags;
}

// Triangle i into earlier j: 1 merged, 0 not, below 0 degenerate.
int merge(Tri& i, Tri& j, const std::vector<std::array<float, 3>>& verts) {
  if (i.v[0] == i.v[1] || i.v[1] == i.v[2] || i.v[0] == i.v[2]) return -1;
  std::vector<int> shared;
  int free_i = -1;
  std::array<bool, 4> j_shared{};
  const int jn = (j.flags & 2) ? 4 : 3;
  for (int a = 0; a < 3; ++a) {
    int match = -1;
    // A corner is shared only when vertex and colour index both match, so a colour seam along an
    // edge keeps its two triangles apart.
    for (int b = 0; b < jn && match < 0; ++b)
      if (j.v[b] == i.v[a] && j.c[b] == i.c[a]) match = b;
    if (match < 0) {
      free_i = a;
    } else {
      j_shared[match] = true, shared.push_back(a);
    }
  }
  if (shared.size() == 3) return -2;
  if (shared.size() != 2 || (j.flags & 1)) return 0;
  int free_j = -1;
  for (int b = 0; b < jn && free_j < 0; ++b)
    if (!j_shared[b]) free_j = b;
  if (free_j < 0) return -3;
  for (int a = 0; a < 3; ++a)
    if (j.v[free_j] == i.v[a]) return -4;
  const auto pt = [&](int index) { return P{verts[index][0], verts[index][1], verts[index][2]}; };
  const P a = pt(i.v[shared[0]]), b = pt(i.v[shared[1]]), pi = pt(i.v[free_i]), pj = pt(j.v[free_j]);
  const P mid{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
  // The free corners must lie on opposite sides of the shared edge's midpoint, with a cosine below
  // -0.9.
  if (!(dot(unit(sub(pi, mid)), unit(sub(pj, mid))) < -0.9)) return 0;
  // If the free corners and a shared corner are in line, the quad would really be a triangle, so
  // the pair stays apart.
  if (dot(unit(sub(pi, a)), unit(sub(pj, a))) < -0.9999 || dot(unit(sub(pi, b)), unit(sub(pj, b))) < -0.9999) return 0;
  // The shared edge becomes the diagonal: 0, 1, 2 joined by 0, 2, 3 gives the quad 0, 1, 2, 3.
  j.v = {i.v[shared[0]], j.v[free_j], i.v[shared[1]], i.v[free_i]};
  j.c = {i.c[shared[0]], j.c[free_j], i.c[shared[1]], i.c[free_i]};
  j.flags |= 2;
  return 1;
}

std::vector<Tri> analyse(const ColFile& f, const talvok::asset_writer::ColMeshRecord& mesh) {
  const auto& verts = f.vertex_lists[mesh.vertex_list];
  std::vector<Tri> tris;
  for (const auto& t : mesh.triangles) {
    Tri out;
    for (int k = 0; k < 3; ++k) out.v[k] = t.vertices[k], out.c[k] = t.colours[k];
    tris.push_back(out);
  }
  for (std::size_t i = 0; i < tris.size(); ++i) {
    Tri& t = tris[i];
    const auto pt = [&](int index) { return P{verts[index][0], verts[index][1], verts[index][2]}; };
    const P raw = cross(sub(pt(t.v[1]), pt(t.v[0])), sub(pt(t.v[2]), pt(t.v[0])));
    if (dot(raw, raw) == 0) {
      t.flags |= 1, t.normal = {0, 0, 1};
      continue;
    }
    const P n = unit(raw);
    // Minus the normal's y, so a floor gives a negative d. The limit 0.087325 is about five
    // degrees off vertical.
    const double d = -n[1];
    if (std::fabs(d) <= 0.087325) {
      for (std::size_t j = 0; j < i; ++j) {
        if ((tris[j].flags & 1) || !(dot(tris[j].normal, n) > 0.9999)) continue;
        // Merged and degenerate results both set bit 1, but the triangle still gets its own
        // normal, facing and surface bits below.
        if (merge(t, tris[j], verts) != 0) {
          t.flags |= 1;
          break;
        }
      }
    }
    t.normal = n;
    t.flags |= std::fabs(d) <= 0.087325 ? 0x8u : (d > 0.087325 ? 0x10u : 0x4u);
    // The colours are read before a later triangle can merge in, so a quad keeps the bits of its
    // first triangle's three corners.
    t.flags |= f.colour_lists && !f.colour_lists->empty() ? surface(f, mesh.colour_list, t) : 0x100u;
  }
  return tris;
}

}  // namespace

BuiltImage build_col(const ColFile& f, u32 base, bool copy) {
  const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(f);
  BuiltImage out;
  out.words.resize(bytes.size() / 4);
  std::memcpy(out.words.data(), bytes.data(), out.words.size() * 4);
  auto& w = out.words;
  const bool coloured = f.colour_lists && !f.colour_lists->empty();
  u32 at = 40;  // byte offset
  w[6] = base + at;
  at += 8 * f.vertex_lists.size();
  // With two lists of four vertices the data starts at 56 and 104, and the cursor ends at 152.
  for (std::size_t i = 0; i < f.vertex_lists.size(); ++i) w[(40 + 8 * i) / 4 + 1] = base + at, at += 12 * f.vertex_lists[i].size();
  const u32 colour_table = at;
  if (coloured) {
    w[7] = base + at;
    at += 8 * f.colour_lists->size();
    for (std::size_t i = 0; i < f.colour_lists->size(); ++i)
      w[(colour_table + 8 * i) / 4 + 1] = base + at, at += 4 * (*f.colour_lists)[i].size();
  }
  const u32 mesh_table = at;
  w[8] = base + mesh_table;
  at += 48 * f.meshes.size();
  u32 class_found = 0;
  bool mixed = false;
  for (std::size_t m = 0; m < f.meshes.size(); ++m) {
    const u32 mesh = mesh_table + 48 * m;
    w[mesh / 4 + 11] = base + at;
    w[mesh / 4 + 1] = base + 40 + 8 * f.meshes[m].vertex_list;
    if (coloured) w[mesh / 4 + 2] = base + colour_table + 8 * f.meshes[m].colour_list;
    const std::vector<Tri> tris = analyse(f, f.meshes[m]);
    for (const Tri& t : tris) {
      const u32 word = at / 4;
      for (int k = 0; k < 4; ++k) w[word + k] = static_cast<u32>(t.v[k]), w[word + 4 + k] = static_cast<u32>(t.c[k]);
      w[word + 8] = t.flags;
      w[word + 9] = base + mesh;
      for (int k = 0; k < 3; ++k) {
        w[word + 10 + k] = std::bit_cast<u32>(static_cast<float>(t.normal[k]));
        out.normal_words.insert(word + 10 + k);
      }
      at += 52;
      // Down-facing and zero-area triangles have neither bit and leave the object's class alone;
      // merged walls still count.
      const u32 kind = t.flags & 0xC;
      if (kind == 0 || mixed) continue;
      if (class_found == 0) class_found = kind;
      if ((kind & ~class_found) != 0) mixed = true;
    }
  }
  // An object with no floor and no wall also gets 0x40.
  out.object_class = mixed || class_found == 0 ? 0x40 : (class_found == 0x8 ? 0x20 : 0x10);
  const u32 part_table = at;
  w[9] = base + part_table;
  at += 84 * f.parts.size();
  for (std::size_t p = 0; p < f.parts.size(); ++p) {
    const u32 word = (part_table + 84 * p) / 4;
    if (f.parts[p].mesh != -1) w[word + 10] = base + mesh_table + 48 * f.parts[p].mesh;
    // Extra blocks of 48 bytes follow the part table in part order, and only flagged parts of a
    // new enough version have one.
    if (f.version >= ColFile::kExtraVersion && (f.parts[p].flags & 0x20000)) w[word + 20] = base + at, at += 48;
  }
  if (copy && !coloured) w[7] = 0;
  return out;
}

}  // namespace col_model
