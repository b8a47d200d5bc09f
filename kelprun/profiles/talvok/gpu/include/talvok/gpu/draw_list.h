#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "kelprun/types.h"

// The frame's draw list: what the GE front end appends for every primitive and both
// renderers draw at the flush. Every pointer in a DrawState stays valid until the flush that
// draws it; a buffer that its owner drops mid-frame is handed to FrameDrawLists::retain.
namespace talvok {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

// One screen-space vertex.
struct DrawVertex {
  float x = 0, y = 0;  // render-scale pixels of the target
  float z = 0;         // depth after the viewport mapping (not scaled)
  float q = 0;         // 1/w; 1 for through-mode vertices
  float u = 0, v = 0;  // texels
  float r = 0, g = 0, b = 0, a = 0;  // 0 to 255
  std::array<float, 4> stage{};      // stage-look values, 0 unless the stage look sets them
};

// One primitive: a triangle, stored with (y2 - y0)(x1 - x0) - (y1 - y0)(x2 - x0) >= 0, or an
// axis-aligned rectangle spanned by vertices 0 and 1 (vertex 2 zero but q = 1).
struct DrawRecord {
  std::array<DrawVertex, 3> vertices{};
  u32 state_index = 0;  // into FrameDrawLists::states
  u8 rectangle = 0;
};

static_assert(sizeof(DrawVertex) == 56);
static_assert(std::is_trivially_copyable_v<DrawVertex>);
static_assert(offsetof(DrawRecord, state_index) == 168);
static_assert(offsetof(DrawRecord, rectangle) == 172);
static_assert(sizeof(DrawRecord) == 176);
static_assert(std::is_trivially_copyable_v<DrawRecord>);

// Where the pixels go. The addresses are guest addresses in video-memory form and serve as
// the targets' surface ids.
struct DrawTarget {
  u8* colour = nullptr;
  u16* depth = nullptr;  // null: no depth buffer
  u32 colour_stride = 0;  // pixels, times the render scale
  u32 depth_stride = 0;
  i32 format = 0;  // 0 5650, 1 5551, 2 4444, 3 8888
  i32 rows = 0;    // 272 times the render scale
  i32 colour_address = 0;
  i32 depth_address = 0;  // 0: no depth buffer
  bool operator==(const DrawTarget&) const = default;
};

// Render-scale pixels, all four edges inclusive.
struct DrawScissor {
  i32 scissor_left = 0;
  i32 scissor_top = 0;
  i32 scissor_right = 0;
  i32 scissor_bottom = 0;
  bool operator==(const DrawScissor&) const = default;
};

struct DrawFlags {
  u8 clear = 0;
  u8 textured = 0;
  u8 perspective = 0;  // a 3D draw: the vertices were transformed
  u8 alpha_test = 0;
  u8 depth_test = 0;
  u8 depth_write = 0;
  u8 blend = 0;
  u8 write_rgb = 1;
  u8 write_alpha = 1;
  u8 flat = 0;
  bool operator==(const DrawFlags&) const = default;
};

struct DrawTextureFunction {
  i32 texture_function = 0;  // 0 modulate, 1 decal, 2 blend, 3 replace, 4 and above add
  u8 texture_alpha = 0;
  u8 colour_double = 0;
  i32 env_r = 0, env_g = 0, env_b = 0;
  bool operator==(const DrawTextureFunction&) const = default;
};

struct DrawTestsAndBlend {
  i32 alpha_function = 0;
  i32 alpha_reference = 0;  // already ANDed with the mask
  i32 alpha_mask = 0;
  i32 depth_function = 0;
  i32 blend_source = 0;
  i32 blend_destination = 0;
  i32 blend_equation = 0;
  i32 fix_a_r = 0, fix_a_g = 0, fix_a_b = 0;
  i32 fix_b_r = 0, fix_b_g = 0, fix_b_b = 0;
  bool operator==(const DrawTestsAndBlend&) const = default;
};

struct DrawTexture {
  const u32* texels = nullptr;  // red in the low byte; keyed by this address downstream
  i32 texture_width = 0;        // also the row pitch
  i32 texture_height = 0;
  u8 clamp_u = 0, clamp_v = 0;
  i32 texture_scale = 1;
  u8 hd = 0;
  u8 bilinear = 0;
  u8 span16_ok = 0;
  u8 span8_ok = 0;
  u8 span4_ok = 0;
  u8 sse41 = 0;
  u8 span_refusal = 0;  // SpanRefusal: why the wide spans do not take the state, 0 when they do
  u32 surface_texture = 0;  // GPU-only framebuffer texture id, 0 none
  u32 source_x = 0, source_y = 0, source_stride = 0, source_rows = 0;
  bool operator==(const DrawTexture&) const = default;
};

struct DrawStageLook {
  u8 key_light = 0;
  std::array<float, 8> key_light_values{1, 1, 1, 0, 1, 1, 1, 0};
  u8 stage_look = 0;
  std::array<float, 11> stage_look_values{0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0};
  bool operator==(const DrawStageLook&) const = default;
};

// How one primitive command's records are drawn; one per command, never shared or merged.
struct DrawState {
  DrawTarget target;
  DrawScissor scissor;
  DrawFlags flags;
  DrawTextureFunction function;
  DrawTestsAndBlend tests;
  DrawTexture texture;
  DrawStageLook look;
  bool operator==(const DrawState&) const = default;
};

class DrawList {
 public:
  void append(const DrawRecord& record) { records_.push_back(record); }
  // Another list's records after these, in their order.
  void append(const DrawList& other) { records_.insert(records_.end(), other.records_.begin(), other.records_.end()); }
  // Room for n records beyond those held, so that appending them does not allocate.
  void reserve_more(std::size_t n) { records_.reserve(records_.size() + n); }
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const DrawRecord& operator[](std::size_t i) const { return records_[i]; }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }
  void clear() { records_.clear(); }
  // Drops the first n records (all when n is past the end).
  void drop_front(std::size_t n) {
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(std::min(n, records_.size())));
  }
  // Keeps the records for which keep(record) is true, in order.
  template <typename Keep>
  void keep_only(Keep keep) {
    std::erase_if(records_, [&](const DrawRecord& r) { return !keep(r); });
  }

 private:
  std::vector<DrawRecord> records_;
};

struct TargetRange {
  u32 address = 0;
  u32 length = 0;
  bool operator==(const TargetRange&) const = default;
};

// Everything pending until the next flush.
struct FrameDrawLists {
  DrawList draws;
  std::vector<DrawState> states;
  DrawList in_between_draws;
  std::vector<TargetRange> pending_ranges;  // distinct colour and depth ranges written
  // Buffers whose owners let go of them mid-frame, kept until the flush.
  std::vector<std::shared_ptr<const void>> retained;

  void retain(std::shared_ptr<const void> buffer) { retained.push_back(std::move(buffer)); }
};

}  // namespace talvok
