/*
 * Turns packed vertex bytes into floats. A vertex type word is first broken down into component
 * formats and byte offsets, and the decoders then apply that layout to the bytes of each vertex.
 * Callers must supply f.size readable bytes per vertex. Skinning is a separate step after
 * decoding, except in the world position path, which does both.
 */
#include "talvok/gpu/vertex_decode.h"

#include <algorithm>
#include <cstring>

#include "talvok/gpu/expand_color16.h"

namespace talvok {

using kelprun::i16;
using kelprun::i8;
using kelprun::u16;

namespace {

// Bytes a value of a weight, texture, normal or position format takes.
constexpr u32 value_size(u32 format) { return format == 3 ? 4 : format; }

// Rounds up to a multiple of `size`: 5 aligned to 4 gives 8. Sizes 0 and 1 return early, which
// also keeps 0 out of the division.
u32 align_to(u32 offset, u32 size) { return size <= 1 ? offset : (offset + size - 1) / size * size; }

// Copies instead of casting the pointer, since guest bytes need not be aligned for T on the host.
template <typename T>
T read(const u8* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Reads `count` values of a signed component format (1 s8, 2 s16, 3 float) with the scales
// of a transformed vertex.
void read_signed(const u8* p, u32 format, float* out, u32 count, float scale8, float scale16) {
  // Format 0 matches no case and leaves `out` untouched, so callers zero it first.
  for (u32 i = 0; i < count; ++i) {
    if (format == 3) out[i] = read<float>(p + 4 * i);
    if (format == 2) out[i] = static_cast<float>(read<i16>(p + 2 * i)) * scale16;
    if (format == 1) out[i] = static_cast<float>(read<i8>(p + i)) * scale8;
  }
}

// The unsigned twin, for weights and texture coordinates: with a scale of 1/128, byte 128 gives
// 1.0 and byte 255 nearly 2.
void read_unsigned(const u8* p, u32 format, float* out, u32 count, float scale8, float scale16) {
  for (u32 i = 0; i < count; ++i) {
    if (format == 3) out[i] = read<float>(p + 4 * i);
    if (format == 2) out[i] = static_cast<float>(read<u16>(p + 2 * i)) * scale16;
    if (format == 1) out[i] = static_cast<float>(p[i]) * scale8;
  }
}

}  // namespace

// Example: 0x19E means 16-bit texture coordinates, 8888 colour and float position. They land at
// offsets 0, 4 and 8, and a vertex takes 20 bytes.
VertexFormat vertex_format(u32 t) {
  VertexFormat f;
  f.texture = t & 3;
  f.colour = (t >> 2) & 7;
  f.normal = (t >> 5) & 3;
  f.position = (t >> 7) & 3;
  f.weight = (t >> 9) & 3;
  f.index = (t >> 11) & 3;
  // The field holds the count less one, so 0 stands for one weight; without a weight format there
  // are none.
  f.weight_count = f.weight != 0 ? ((t >> 14) & 7) + 1 : 0;
  f.morph_count = ((t >> 18) & 7) + 1;
  f.through = ((t >> 23) & 1) != 0;

  const u32 colour_size = f.colour == 7 ? 4 : f.has_colour() ? 2 : 0;
  u32 offset = 0, largest = 1;
  // Aligns a component to its own value size and moves past it. An absent one takes no room and
  // its offset is not set.
  auto place = [&](u32 size, u32 count, u32& at) {
    if (size == 0) return;
    offset = align_to(offset, size);
    at = offset;
    offset += size * count;
    largest = std::max(largest, size);
  };
  // The calls follow the order of components in memory; changing it would shift every later
  // offset.
  place(value_size(f.weight), f.weight_count, f.weight_offset);
  place(value_size(f.texture), 2, f.texture_offset);
  place(colour_size, 1, f.colour_offset);
  place(value_size(f.normal), 3, f.normal_offset);
  place(value_size(f.position), 3, f.position_offset);
  // The stride is padded to the largest value size: 16-bit texture coordinates and an 8-bit
  // position take 7 bytes, so the next vertex starts at 8. An empty format still gets 1.
  f.size = std::max<u32>(align_to(offset, largest), 1);
  return f;
}

DecodedVertex decode_vertex(const u8* bytes, const VertexFormat& f) {
  DecodedVertex d;
  float position[3] = {};
  const u8* p = bytes + f.position_offset;
  if (f.through && f.position != 3) {
    // Screen coordinates: x and y signed, z unsigned, unscaled.
    const bool wide = f.position == 2;
    if (f.position != 0) {
      position[0] = wide ? read<i16>(p) : static_cast<float>(read<i8>(p));
      position[1] = wide ? read<i16>(p + 2) : static_cast<float>(read<i8>(p + 1));
      position[2] = wide ? read<u16>(p + 4) : static_cast<float>(p[2]);
    }
  } else {
    // Through vertices with float positions come here too; the scales do not touch floats.
    read_signed(p, f.position, position, 3, 1.0f / 128, 1.0f / 32768);
  }
  d.x = position[0];
  d.y = position[1];
  d.z = position[2];

  float uv[2] = {};
  // Through coordinates stay whole texels; otherwise 128 or 32768 becomes 1.0.
  const float tex8 = f.through ? 1.0f : 1.0f / 128, tex16 = f.through ? 1.0f : 1.0f / 32768;
  read_unsigned(bytes + f.texture_offset, f.texture, uv, f.texture == 0 ? 0 : 2, tex8, tex16);
  d.u = uv[0];
  d.v = uv[1];

  if (f.colour == 7) {
    const u8* c = bytes + f.colour_offset;
    d.r = c[0];
    d.g = c[1];
    d.b = c[2];
    d.a = c[3];
  } else if (f.has_colour()) {
    // Vertex colour formats 4 to 6 are the pixel formats 5650, 5551 and 4444.
    const u32 c = expand_color16(static_cast<int>(f.colour) - 4, read<u16>(bytes + f.colour_offset));
    d.r = static_cast<float>(c & 0xFF);
    d.g = static_cast<float>((c >> 8) & 0xFF);
    d.b = static_cast<float>((c >> 16) & 0xFF);
    d.a = static_cast<float>(c >> 24);
  }

  float normal[3] = {};
  // Normals divide by 127 and 32767, not 128 and 32768 as positions do, so the largest positive
  // value is exactly 1.
  read_signed(bytes + f.normal_offset, f.normal, normal, f.normal == 0 ? 0 : 3, 1.0f / 127, 1.0f / 32767);
  d.nx = normal[0];
  d.ny = normal[1];
  d.nz = normal[2];

  if (!f.through) {
    read_unsigned(bytes + f.weight_offset, f.weight, d.weights.data(), f.weight_count, 1.0f / 128, 1.0f / 32768);
  }
  return d;
}

// Blends in place: each bone is applied to the unblended input, and the sums are copied back only
// at the end. Weights are not normalised, so a total of 0.5 halves the result and all zeros give
// the origin. `normal` may be null.
void skin(const float* bones, const float* weights, u32 count, float* position, float* normal) {
  float p[3] = {}, n[3] = {};
  for (u32 i = 0; i < count; ++i) {
    const float w = weights[i];
    // Besides saving work, this keeps a non-finite matrix of an unused bone out of the sum, as 0
    // times NaN is NaN.
    if (w == 0) continue;
    const float* m = bones + 12 * i;
    const auto bp = apply_point(m, position[0], position[1], position[2]);
    for (int k = 0; k < 3; ++k) p[k] += bp[k] * w;
    if (normal != nullptr) {
      const auto bn = apply_direction(m, normal[0], normal[1], normal[2]);
      for (int k = 0; k < 3; ++k) n[k] += bn[k] * w;
    }
  }
  std::copy(p, p + 3, position);
  if (normal != nullptr) std::copy(n, n + 3, normal);
}

// Entries 0 to 7 of `matrices` are the bones and entry 8 is the world matrix, so one vertex can be
// placed under any frame's matrices without reading the GPU state.
std::array<float, 3> vertex_world_position(const u8* bytes, const VertexFormat& f,
                                           const std::array<std::array<float, 12>, 9>& matrices) {
  float position[3] = {};
  read_signed(bytes + f.position_offset, f.position, position, f.position == 0 ? 0 : 3, 1.0f / 128,
              1.0f / 32768);
  if (f.weight_count > 0) {
    float weights[8] = {};
    read_unsigned(bytes + f.weight_offset, f.weight, weights, f.weight_count, 1.0f / 128, 1.0f / 32768);
    std::array<float, 96> bones{};
    // skin() wants the bones as one run of floats, 12 to a matrix.
    for (u32 i = 0; i < 8; ++i) std::copy(matrices[i].begin(), matrices[i].end(), bones.begin() + 12 * i);
    skin(bones.data(), weights, f.weight_count, position, nullptr);
  }
  return apply_point(matrices[8].data(), position[0], position[1], position[2]);
}

}  // namespace talvok
