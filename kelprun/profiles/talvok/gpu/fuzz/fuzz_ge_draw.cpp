// One primitive command on a drawn frame with the vertex type, the vertex and index bytes, a
// set of registers and the matrices from the input: every record must be finite and point at
// a state of the frame's list. The follow view's near plane may take part.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"

namespace {

using kelprun::u32;

constexpr u32 kVertices = 0x08200000;
constexpr u32 kIndices = 0x08300000;
constexpr std::size_t kDataBytes = 4096;

// Registers the input may set (the rest keep a drawable default).
constexpr u32 kRegisters[] = {
    GE_CMD_LIGHTING_ON, GE_CMD_LIGHT0_ON, GE_CMD_LIGHT0_ON + 1, GE_CMD_CULLING_ON, GE_CMD_CULL_FACE,
    GE_CMD_CLEAR_MODE, GE_CMD_REVERSE_NORMALS, GE_CMD_MATERIAL_UPDATE, GE_CMD_MATERIAL_AMBIENT,
    GE_CMD_MATERIAL_DIFFUSE, GE_CMD_AMBIENT_COLOUR, GE_CMD_LIGHT0_TYPE, GE_CMD_LIGHT0_POSITION_X,
    GE_CMD_LIGHT0_POSITION_X + 2, GE_CMD_LIGHT0_ATTENUATION_0, GE_CMD_LIGHT0_AMBIENT_COLOUR + 1,
    GE_CMD_VIEWPORT_SCALE_X, GE_CMD_VIEWPORT_SCALE_X + 1, GE_CMD_VIEWPORT_SCALE_X + 2, GE_CMD_VIEWPORT_CENTRE_X,
    GE_CMD_VIEWPORT_CENTRE_X + 1, GE_CMD_SCREEN_OFFSET_X, GE_CMD_TEXTURE_SIZE0, GE_CMD_TEXTURE_SCALE_U,
    GE_CMD_DEPTH_BUFFER_WIDTH, GE_CMD_SCISSOR_BOTTOM_RIGHT};

kelprun::Runtime& runtime() {
  static kelprun::Runtime* rt = new kelprun::Runtime(0x2000000);
  return *rt;
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 8 + sizeof kRegisters / sizeof kRegisters[0] * 3 + 4 * 24;
  if (size < kHead) return 0;
  kelprun::Runtime& rt = runtime();
  talvok::reset_gpu_state();
  talvok::GpuState& g = talvok::gpu_state();
  auto& r = g.registers.ge_registers;
  g.frame.render_this_frame = true;
  r[GE_CMD_FRAMEBUFFER_WIDTH] = GE_COMMAND_WORD(GE_CMD_FRAMEBUFFER_WIDTH, 512);

  std::uint32_t vertex_type, command;
  std::memcpy(&vertex_type, data, 4);
  std::memcpy(&command, data + 4, 4);
  const std::uint8_t* p = data + 8;
  for (const u32 n : kRegisters) {
    r[n] = GE_COMMAND_WORD(n, p[0] | p[1] << 8 | p[2] << 16);
    p += 3;
  }
  r[GE_CMD_VERTEX_TYPE] = GE_COMMAND_WORD(GE_CMD_VERTEX_TYPE, vertex_type);
  // World, view and the first bone from the input; the projection's last row too.
  float m[24];
  std::memcpy(m, p, sizeof m);
  std::copy(m, m + 12, g.matrices.world_matrix.begin());
  std::copy(m + 12, m + 24, g.matrices.bone_matrices.begin());
  g.matrices.view_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  g.matrices.projection_matrix = {m[0], 0, 0, 0, 0, m[4], 0, 0, 0, 0, m[8], -1, 0, 0, m[9], 0};
  // With the command's top bit the follow view is in use and pulls the near plane in.
  g.views.follow = {(command >> 31) != 0, true, g.matrices.view_matrix, std::fabs(m[1])};

  const std::size_t rest = std::min(size - kHead, kDataBytes);
  rt.memory.copy_in(kVertices, {data + kHead, rest});
  rt.memory.copy_in(kIndices, {data + kHead, rest});
  g.addresses.vertex_address = kVertices;
  g.addresses.index_address = kIndices;

  // At most 512 vertices, so one input stays fast.
  talvok::ge_draw(rt, GE_COMMAND_WORD(GE_CMD_PRIMITIVE, (command & 0x70000) | (command & 0x1FF)));

  const talvok::FrameDrawLists& lists = g.draw.lists;
  for (const talvok::DrawRecord& record : lists.draws) {
    check(record.state_index < lists.states.size());
    for (const talvok::DrawVertex& v : record.vertices) {
      check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.q));
    }
  }
  rt.memory.zero(kVertices, rest);
  rt.memory.zero(kIndices, rest);
  return 0;
}
