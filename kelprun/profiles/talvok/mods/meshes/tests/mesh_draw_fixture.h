/*
 * Supplies what mesh drawing tests need: a strip of game vertices with its matrices, and a mesh
 * pack filled by hand. StripDraw owns the vertex bytes, indices, bones and pipeline, and strip()
 * hands out a MeshStrip that points into them. MeshDrawTest resets the shared mesh pack state
 * around each test, and add_mesh registers a mesh there under a strip's key.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "talvok/gpu/draw_assembly.h"
#include "talvok/gpu/mesh_draw.h"
#include "talvok/gpu/vertex_transform.h"
#include "talvok/mesh_pack/mesh_pack.h"

namespace talvok::test {

// Float weights (two a vertex), float normals and float positions: 32 bytes a vertex.
inline constexpr kelprun::u32 kSkinnedType = 3u << 9 | 1u << 14 | 3u << 5 | 3u << 7;

// The constructor of StripDraw packs these fields at offsets 0, 8 and 20 of a 32-byte vertex; the
// order must match kSkinnedType.
struct GameVertex {
  std::array<float, 2> weights{};
  std::array<float, 3> normal{0, 0, 1};
  std::array<float, 3> position{};
};

// A strip's bytes and the draw handler's view of it at frame `frame`.
class StripDraw {
 public:
  StripDraw(std::vector<GameVertex> vertices, kelprun::u32 primitive = 3) : primitive_(primitive) {
    bytes_.resize(vertices.size() * 32);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      std::memcpy(&bytes_[i * 32], vertices[i].weights.data(), 8);
      std::memcpy(&bytes_[i * 32 + 8], vertices[i].normal.data(), 12);
      std::memcpy(&bytes_[i * 32 + 20], vertices[i].position.data(), 12);
    }
    for (kelprun::u32 i = 0; i < vertices.size(); ++i) indices_.push_back(i);
    bones_.fill(0);
    for (int b = 0; b < 8; ++b) set_bone(b, {0, 0, 0});
    world_ = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    pipeline_.constants.bones = bones_;
    pipeline_.constants.world = world_;
    pipeline_.constants.view = world_;
    pipeline_.constants.projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    pipeline_.light_block = &block_;
    mapping_.scale_x = 240;
    mapping_.scale_y = -136;
    mapping_.scale_z = 1;
    mapping_.centre_x = 240;
    mapping_.centre_y = 136;
    mapping_.render_scale = 1;
  }

  // Bone b as a translation.
  void set_bone(int b, std::array<float, 3> t) {
    // Twelve floats a bone: three axes, then the translation. Bone 2 therefore starts at element
    // 24, and 8 bones fill the 96 floats.
    const std::array<float, 12> m = {1, 0, 0, 0, 1, 0, 0, 0, 1, t[0], t[1], t[2]};
    std::copy(m.begin(), m.end(), bones_.begin() + b * 12);
    pipeline_.constants.bones = bones_;
  }
  std::vector<kelprun::u8>& bytes() { return bytes_; }

  // The result points into this object, so the StripDraw must outlive it and bytes() must not be
  // resized meanwhile. At least one vertex is needed, as max_index is the count less one.
  MeshStrip strip(kelprun::u64 frame, kelprun::u32 signature = 7) {
    MeshStrip s;
    s.primitive = primitive_;
    s.vertex_type = kSkinnedType;
    s.format = vertex_format(kSkinnedType);
    s.indices = indices_;
    s.vertex_bytes = bytes_.data();
    s.vertex_address = 0x08800000;
    s.min_index = 0;
    s.max_index = static_cast<kelprun::u32>(indices_.size() - 1);
    s.bones = &bones_;
    s.world = &world_;
    s.pipeline = &pipeline_;
    s.mapping = &mapping_;
    s.frame = frame;
    s.state_signature = signature;
    // Reads the member when called, so a test can change texture_key after taking the strip.
    s.texture_key = [this] { return texture_key; };
    return s;
  }

  kelprun::u64 texture_key = 0;

 private:
  kelprun::u32 primitive_;
  std::vector<kelprun::u8> bytes_;
  std::vector<kelprun::u32> indices_;
  std::array<float, 96> bones_{};
  std::array<float, 12> world_{};
  LightBlock block_;
  VertexPipeline pipeline_;
  ScreenMapping mapping_;
};

// A fresh pack in a fresh folder, set up without the switches.
class MeshDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_mesh_pack();
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("talvok_mesh_draw_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    MeshPackState& s = mesh_pack();
    s.set_up = true;
    s.folder = folder_;
  }
  void TearDown() override {
    reset_mesh_pack();
    std::filesystem::remove_all(folder_);
  }

  // A mesh standing for `key` (and, for a group, for the suppressed strips after it).
  MeshPackMesh& add_mesh(kelprun::u64 key, MeshPackMesh mesh, std::vector<kelprun::u64> suppressed = {}) {
    MeshPackState& s = mesh_pack();
    s.replacements[key] = folder_ / "mesh.obj";
    if (!suppressed.empty()) {
      s.groups[key] = suppressed;
      s.group_names[key] = "test";
      mesh.group_strips.resize(suppressed.size() + 1);
      mesh.group_strips[0].key = key;
      for (std::size_t i = 0; i < suppressed.size(); ++i) {
        s.suppressed[suppressed[i]] = SuppressedStrip{key, static_cast<kelprun::i32>(i + 1)};
        mesh.group_strips[i + 1].key = suppressed[i];
      }
    }
    auto& held = s.loaded[key] = std::make_unique<MeshPackMesh>(std::move(mesh));
    return *held;
  }

  std::filesystem::path folder_;
};

// A mesh of the given positions (normals up the z axis) and triangles.
inline MeshPackMesh mesh_of(std::vector<float> positions, std::vector<kelprun::u32> indices) {
  MeshPackMesh m;
  m.positions = std::move(positions);
  // Sized from m.positions, since the parameter has already been moved from.
  m.normals.assign(m.positions.size(), 0.0f);
  for (std::size_t i = 2; i < m.normals.size(); i += 3) m.normals[i] = 1.0f;
  m.indices = std::move(indices);
  m.has_normals = true;
  return m;
}

}  // namespace talvok::test
