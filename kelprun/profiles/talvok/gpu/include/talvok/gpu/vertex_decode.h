#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

using kelprun::u32;
using kelprun::u8;

// The vertex-type register parsed: component formats, counts and the byte layout.
struct VertexFormat {
  u32 texture = 0;   // 0 none, 1 u8, 2 u16, 3 float
  u32 colour = 0;    // 0 none, 4 5650, 5 5551, 6 4444, 7 8888 (1 to 3: none)
  u32 normal = 0;    // 0 none, 1 s8, 2 s16, 3 float
  u32 position = 0;  // 0 none, 1 s8, 2 s16, 3 float
  u32 weight = 0;    // 0 none, 1 u8, 2 u16, 3 float
  u32 index = 0;     // 0 none, 1 8-bit, 2 16-bit, 3 32-bit
  u32 weight_count = 0;
  u32 morph_count = 1;
  bool through = false;  // 2D: positions are screen coordinates
  u32 weight_offset = 0, texture_offset = 0, colour_offset = 0, normal_offset = 0, position_offset = 0;
  u32 size = 1;  // bytes a vertex

  bool has_colour() const { return colour >= 4; }
  u32 index_size() const { return index == 3 ? 4 : index; }
};

VertexFormat vertex_format(u32 vertex_type);

struct DecodedVertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float u = 0, v = 0;
  float r = 255, g = 255, b = 255, a = 255;  // 0 to 255
  std::array<float, 8> weights{};
};

// `bytes` holds at least format.size readable bytes.
DecodedVertex decode_vertex(const u8* bytes, const VertexFormat& format);

// The skinned world position of a raw vertex: bones 0 to 7, then the world matrix.
std::array<float, 3> vertex_world_position(const u8* bytes, const VertexFormat& format,
                                           const std::array<std::array<float, 12>, 9>& matrices);

// A 12-float matrix (x, y, z axes and translation) applied to a point.
inline std::array<float, 3> apply_point(const float* m, float x, float y, float z) {
  return {x * m[0] + y * m[3] + z * m[6] + m[9], x * m[1] + y * m[4] + z * m[7] + m[10],
          x * m[2] + y * m[5] + z * m[8] + m[11]};
}
// Its 3 x 3 part applied to a direction.
inline std::array<float, 3> apply_direction(const float* m, float x, float y, float z) {
  return {x * m[0] + y * m[3] + z * m[6], x * m[1] + y * m[4] + z * m[7], x * m[2] + y * m[5] + z * m[8]};
}

// Skinning: position (a point) and normal (a direction, may be null) become the weighted sums
// over the non-zero weights of bone i applied to them; bones are 12 floats each.
void skin(const float* bones, const float* weights, u32 count, float* position, float* normal);

}  // namespace talvok
