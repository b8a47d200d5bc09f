#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/gmo_chunk_writer.h"

// A GMO model described by its objects, made into the chunk tree a loader reads: a root
// holding one model chunk with bones, parts, materials, textures and motions in that order.
namespace talvok::asset_writer {

using Vec3 = std::array<float, 3>;
using Vec4 = std::array<float, 4>;
using Mat4 = std::array<float, 16>;

enum GmoDrawKind : kelprun::u16 {
  kGmoDrawArrays = 0x66,
  kGmoDrawSpline = 0x68,
  kGmoDrawRectMesh = 0x69,
  kGmoDrawBezier = 0x6A,
};

struct GmoBoneSpec {
  std::string name;
  std::optional<kelprun::u32> parent;
  std::optional<kelprun::u32> visibility;
  std::vector<float> morph_weights;
  std::vector<kelprun::u32> blend_bones;
  std::vector<Mat4> blend_matrices;
  std::optional<Vec3> pivot;
  std::optional<Mat4> matrix;
  std::optional<Vec3> translation;
  std::optional<Vec3> angles_zyx;  // 0x49
  std::optional<Vec3> angles_yxz;  // 0x4A
  std::optional<Vec4> quaternion;
  std::optional<Vec3> scale;
  kelprun::u32 scale_kind = 1;  // 1, 2 or 3
  std::vector<kelprun::u32> draw_parts;
  std::optional<float> morph_index;
  std::optional<kelprun::u32> draw_late;
};

struct GmoDrawSpec {
  GmoDrawKind kind = kGmoDrawArrays;
  kelprun::u32 array = 0;
  kelprun::u32 primitive = 0;
  kelprun::u32 count_a = 0, count_b = 0;
  std::vector<kelprun::u16> indices;
};

// A render-state bit override (0x81).
struct GmoStateOverride {
  kelprun::u32 bit = 0, value = 0;
};

struct GmoMeshSpec {
  std::optional<kelprun::u32> material;
  std::vector<kelprun::u32> blend_subset;
  std::optional<std::array<float, 2>> patch_divisions;
  std::vector<Vec3> bounding_points;
  std::vector<GmoDrawSpec> draws;
  std::optional<kelprun::u32> group_low;
  std::optional<std::array<kelprun::u32, 2>> group_high;  // bits 16+a through 16+b
  std::vector<GmoStateOverride> overrides;
};

struct GmoArraySpec {
  kelprun::u32 format = 0;  // GE vertex type in bits 0-23, vertex bytes in bits 24-31
  std::vector<kelprun::u8> vertices;
};

struct GmoPartSpec {
  std::string name;
  std::vector<GmoMeshSpec> meshes;
  std::vector<GmoArraySpec> arrays;
};

// A colour given as four floats (16 data bytes) or packed (4 data bytes).
struct GmoColour {
  std::optional<Vec4> floats;
  kelprun::u32 packed = 0;
};

struct GmoLayerSpec {
  std::optional<kelprun::u32> texture;
  std::optional<kelprun::u32> preset;
  std::optional<std::array<kelprun::u32, 3>> blend;  // equation, source, destination
  std::optional<std::array<kelprun::u32, 2>> wrap;
  std::optional<Vec4> uv_transform;
  std::optional<kelprun::u32> projection_mode;
  std::optional<Mat4> projection_matrix;
};

struct GmoMaterialSpec {
  std::vector<GmoLayerSpec> layers;
  std::vector<GmoStateOverride> overrides;
  std::optional<GmoColour> diffuse, specular, emission, ambient;
  float specular_power = 0;
  std::optional<float> reflection, value_a, value_b;
};

struct GmoTextureSpec {
  std::optional<std::string> file_name;
  std::vector<kelprun::u8> image;  // embedded file; empty: none
};

struct GmoMotionSpec {
  std::optional<std::array<kelprun::u32, 2>> frame_range;
  std::optional<kelprun::u32> frame_rate;
  std::optional<kelprun::u32> value;
  std::vector<std::vector<kelprun::u8>> channels;  // 0xB3 data
  std::vector<std::vector<kelprun::u8>> curves;    // 0x0C data
};

struct GmoModelSpec {
  std::string name = "model";
  std::vector<GmoBoneSpec> bones;
  std::vector<GmoPartSpec> parts;
  std::vector<GmoMaterialSpec> materials;
  std::vector<GmoTextureSpec> textures;
  std::vector<GmoMotionSpec> motions;
  std::optional<std::array<float, 6>> bounding_box;
  std::optional<std::array<float, 6>> vertex_offset;  // translate x, y, z, scale x, y, z
  std::optional<Vec4> uv_transform;
  // The 0x16 data: a count n, then 12-byte entries (kept when n & 7 is 0).
  std::optional<std::vector<kelprun::u32>> extra;
};

// The model chunk (0x0003) and the whole file (root 0x0002 holding it).
GmoChunk gmo_model_chunk(const GmoModelSpec& model);
std::vector<kelprun::u8> write_gmo_model(const GmoModelSpec& model);

}  // namespace talvok::asset_writer
