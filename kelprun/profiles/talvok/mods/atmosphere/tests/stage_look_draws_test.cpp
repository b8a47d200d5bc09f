// The stage looks in the GE draw path: a lit skinned fighter drawn in a battle gets the
// fighters' contact shadows before it, on software without look values, and on the native path
// with its colours and per-vertex rim and shade; mode 0 leaves the draws as the game made them.
#include <cstring>

#include "shared/ge_commands.h"
#include "stage_lighting_fixture.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_draw.h"

namespace talvok::test {
namespace {

// Float weights (two a vertex), float normals and float positions: 32 bytes a vertex.
constexpr u32 kSkinnedType = 3u << 9 | 1u << 14 | 3u << 5 | 3u << 7;
constexpr u32 kVertices = 0x08200000;

class StageLookDraws : public StageLighting {
 protected:
  void SetUp() override {
    StageLighting::SetUp();
    install_stage_look();
    GpuState& g = gpu_state();
    g.frame.render_this_frame = true;
    g.vulkan.native_on = false;
    reg(GE_CMD_FRAMEBUFFER_ADDRESS, 0);
    reg(GE_CMD_FRAMEBUFFER_WIDTH, 512);
    reg(GE_CMD_DEPTH_BUFFER_ADDRESS, 0x88000);
    reg(GE_CMD_DEPTH_BUFFER_WIDTH, 512);
    reg(GE_CMD_DEPTH_TEST_ON, 1);
    reg(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
    reg(GE_CMD_VERTEX_TYPE, kSkinnedType);
    reg(GE_CMD_VIEWPORT_SCALE_X, std::bit_cast<u32>(100.0f) >> 8);
    reg(GE_CMD_VIEWPORT_SCALE_X + 1, std::bit_cast<u32>(100.0f) >> 8);
    GeMatrices& m = g.matrices;
    const std::array<float, 12> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int b = 0; b < 8; ++b) std::copy(identity.begin(), identity.end(), m.bone_matrices.begin() + 12 * b);
    m.world_matrix = identity;
    // Seen from above: the floor's x and z are the screen's x and y, its height the depth.
    m.view_matrix = {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0};
    m.projection_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A triangle of the fighter at (1, 2), facing up.
    const float vertices[3][8] = {{1, 0, 0, 1, 0, 1, 0.5f, 2},
                                  {1, 0, 0, 1, 0, 1.2f, 0.5f, 2},
                                  {1, 0, 0, 1, 0, 1, 0.5f, 2.2f}};
    for (u32 i = 0; i < 3; ++i) {
      for (u32 k = 0; k < 8; ++k) runtime.memory.store32(kVertices + 32 * i + 4 * k, std::bit_cast<u32>(vertices[i][k]));
    }
  }
  void TearDown() override {
    reset_draw_hooks();
    StageLighting::TearDown();
  }
  void reg(u32 n, u32 argument) { gpu_state().registers.ge_registers[n] = GE_COMMAND_WORD(n, argument); }
  void draw_fighter() {
    gpu_state().addresses.vertex_address = kVertices;
    ge_draw(runtime, GE_COMMAND_WORD(GE_CMD_PRIMITIVE, GE_PRIM_TRIANGLES << 16 | 3));
  }
  const FrameDrawLists& lists() { return gpu_state().draw.lists; }
  u32 records_of(u32 state) {
    u32 n = 0;
    for (const DrawRecord& r : lists().draws) n += r.state_index == state;
    return n;
  }
};

TEST_F(StageLookDraws, OnSoftwareTheFightersCastShadowsAndTheDrawsCarryNoLookValues) {
  fighter(1, {-1, 0.9f, 2.5f});
  draw_fighter();
  draw_fighter();
  ASSERT_EQ(lists().states.size(), 3u) << "the shadows' state, then the two fighter draws";
  EXPECT_EQ(lists().states[0].tests.blend_destination, 3);
  EXPECT_EQ(records_of(0), 120u) << "two fighters on the floor, 60 triangles each";
  EXPECT_EQ(records_of(1), 1u);
  EXPECT_EQ(lists().states[1].look, DrawStageLook{});
  for (const DrawRecord& r : lists().draws) {
    if (r.state_index != 0) {
      for (const DrawVertex& v : r.vertices) EXPECT_EQ(v.stage, (std::array<float, 4>{})) << "no rim, no shade";
    }
  }
  float grounded = 0, raised = 0;
  for (const DrawRecord& r : lists().draws) {
    for (const DrawVertex& v : r.vertices) {
      if (r.state_index != 0) continue;
      if (v.x > 50) grounded = std::max(grounded, v.a);  // fighter 0 at x = 1
      if (v.x < 0) raised = std::max(raised, v.a);       // fighter 1 at x = -1
    }
  }
  EXPECT_FLOAT_EQ(grounded, 114.75f);
  EXPECT_FLOAT_EQ(raised, 0.45f * 255 * 0.25f);
}

TEST_F(StageLookDraws, OnTheNativePathTheFighterDrawCarriesItsColoursAndRim) {
  gpu_state().vulkan.native_on = true;
  draw_fighter();
  ASSERT_EQ(lists().states.size(), 2u);
  const DrawState& lit = lists().states[1];
  EXPECT_EQ(lit.look.key_light, 1);
  const StageLook look = stage_look(1, 1);
  const float k = (look.key_colour[0] - 1) * look.key_amount + 1;
  EXPECT_FLOAT_EQ(lit.look.key_light_values[0], (1 - look.haze_amount) * k);
  ASSERT_EQ(records_of(1), 1u);
  for (const DrawRecord& r : lists().draws) {
    if (r.state_index != 1) continue;
    for (const DrawVertex& v : r.vertices) {
      EXPECT_GT(v.stage[0], look.haze_colour[0] * look.haze_amount * 255) << "a rim over the haze";
      EXPECT_GE(v.stage[3], 0.0f);
      EXPECT_LE(v.stage[3], 1.0f);
    }
  }
}

TEST_F(StageLookDraws, ModeZeroClassesNoDrawAndCastsNoShadow) {
  settings.live.stage_atmosphere = 0;
  draw_fighter();
  ASSERT_EQ(lists().states.size(), 1u);
  EXPECT_EQ(lists().states[0].look, DrawStageLook{});
  EXPECT_EQ(atmosphere_state().last_census_frame, -1);
}

}  // namespace
}  // namespace talvok::test
