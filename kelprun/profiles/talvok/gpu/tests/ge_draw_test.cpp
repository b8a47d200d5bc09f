// The primitive command: address advance, the reasons a draw is left out, the draw state from
// the registers, records and states in the frame's lists, and the flush at the list limit.
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "draw/draw_state.h"
#include "ge/ge_command.h"
#include "ge_fixture.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/cutscene_audit_feed.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_cache_entry.h"
#include "talvok/settings/settings_state.h"
#include "talvok_guest_addresses.h"

namespace talvok::test {
namespace {

constexpr u32 kVertices = 0x08200000;
constexpr u32 kThroughFloat = 1u << 23 | 3u << 7;  // through mode, float positions: 12 bytes
constexpr u32 kSkinnedFloat = 3u << 9 | 3u << 7;   // one float weight, float positions: 16 bytes
constexpr u32 kTrainingMode = 8;  // the game's mode word in a training battle
// Three rows of three followed by the translation, so elements 9 to 11 are the offset.
constexpr std::array<float, 12> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Writes registers, matrices and vertices straight into the state and sends only the primitive
// command through the executor. The first two helpers are public because the case lambdas call
// them through a GeDraw reference, which protected access from a derived test class would not
// allow.
class GeDraw : public GeTest {
 public:
  // Stores the word without executing it, so none of a command's side effects happen; in
  // particular the texture is not marked stale.
  void reg(u32 n, u32 argument) { gpu_state().registers.ge_registers[n] = GE_COMMAND_WORD(n, argument); }
  // 3D vertices (x, y, z) without weights at kVertices.
  void unweighted_vertices(const std::vector<std::array<float, 3>>& xyz) {
    // Taking the weight bits out leaves a 3D format of 12 bytes a vertex, which is why the address
    // moves by 12 here and by 16 in skinned_vertices.
    reg(GE_CMD_VERTEX_TYPE, kSkinnedFloat & ~(3u << 9));
    u32 at = kVertices;
    for (const auto& v : xyz) {
      for (u32 c = 0; c < 3; ++c) rt.memory.store32(at + 4 * c, std::bit_cast<u32>(v[c]));
      at += 12;
    }
  }

 protected:
  // Leaves a state in which a plain 2D triangle is drawn: a 512 pixel wide target at the start of
  // video memory, a scissor over all 480 x 272 pixels and the vertex address at kVertices. Cases
  // change single registers from here, so their setup has to run afterwards.
  void SetUp() override {
    GeTest::SetUp();
    gpu_state().frame.render_this_frame = true;
    reg(GE_CMD_FRAMEBUFFER_ADDRESS, 0);
    reg(GE_CMD_FRAMEBUFFER_WIDTH, 512);
    reg(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
    reg(GE_CMD_VERTEX_TYPE, kThroughFloat);
    gpu_state().addresses.vertex_address = kVertices;
  }
  // Through-mode vertices (x, y) at kVertices.
  void vertices(const std::vector<std::array<float, 2>>& xy) {
    u32 at = kVertices;
    for (const auto& v : xy) {
      rt.memory.store32(at, std::bit_cast<u32>(v[0]));
      rt.memory.store32(at + 4, std::bit_cast<u32>(v[1]));
      rt.memory.store32(at + 8, 0);
      at += 12;
    }
  }
  // Skinned 3D vertices (weight 1, x, y, z) at kVertices, drawn through identity matrices
  // into a depth-tested, depth-written target with a depth buffer.
  void skinned_vertices(const std::vector<std::array<float, 3>>& xyz) {
    // Also resets the matrices to identity, so a test that wants another view or projection must
    // set it after this call. The vertex address is not touched.
    reg(GE_CMD_VERTEX_TYPE, kSkinnedFloat);
    reg(GE_CMD_DEPTH_TEST_ON, 1);
    reg(GE_CMD_DEPTH_BUFFER_ADDRESS, 0x88000);
    reg(GE_CMD_DEPTH_BUFFER_WIDTH, 512);
    GeMatrices& m = gpu_state().matrices;
    // One bone matrix is enough: each vertex has a single weight, and it is 1.
    for (int i = 0; i < 12; ++i) m.bone_matrices[i] = kIdentity[i];
    m.world_matrix = m.view_matrix = kIdentity;
    m.projection_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    u32 at = kVertices;
    for (const auto& v : xyz) {
      rt.memory.store32(at, std::bit_cast<u32>(1.0f));
      for (u32 c = 0; c < 3; ++c) rt.memory.store32(at + 4 + 4 * c, std::bit_cast<u32>(v[c]));
      at += 16;
    }
  }
  // The count has the low 16 bits and the primitive type the bits above, so a count over 65,535
  // would change the type. A draw moves the vertex address on, and a second draw reads the
  // vertices that follow unless the address is set back.
  void draw(u32 primitive, u32 count) { ge_command(rt, GE_COMMAND_WORD(GE_CMD_PRIMITIVE, primitive << 16 | count), 0); }
  const FrameDrawLists& lists() { return gpu_state().draw.lists; }
  // Uses find, so asking for a reason that never occurred gives 0.
  u64 not_drawn(const char* reason) {
    const auto& m = gpu_state().statistics.not_drawn;
    const auto it = m.find(reason);
    return it == m.end() ? 0 : it->second;
  }
};

TEST_F(GeDraw, AFrameNotDrawnOnlyAdvancesTheAddresses) {
  gpu_state().frame.render_this_frame = false;
  vertices({{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 5}});
  draw(GE_PRIM_TRIANGLE_STRIP, 5);
  EXPECT_EQ(gpu_state().addresses.vertex_address, kVertices + 5 * 12);
  reg(GE_CMD_VERTEX_TYPE, kThroughFloat | 2u << 11);  // 16-bit indices
  gpu_state().addresses.index_address = 0x08300000;
  draw(GE_PRIM_TRIANGLES, 3);
  // Three indices of two bytes move the index address by 6. An indexed draw leaves the vertex
  // address where it was, as the next check shows.
  EXPECT_EQ(gpu_state().addresses.index_address, 0x08300006u);
  EXPECT_EQ(gpu_state().addresses.vertex_address, kVertices + 5 * 12);
  EXPECT_TRUE(lists().states.empty());
  EXPECT_TRUE(lists().draws.empty());
  EXPECT_TRUE(gpu_state().statistics.not_drawn.empty());
}

TEST_F(GeDraw, CountZeroDrawsNothingAndKeepsTheAddress) {
  draw(GE_PRIM_TRIANGLES, 0);
  EXPECT_EQ(gpu_state().addresses.vertex_address, kVertices);
  EXPECT_TRUE(lists().states.empty());
}

TEST_F(GeDraw, StripBecomesRecordsOfOneState) {
  vertices({{0, 0}, {10, 0}, {0, 10}, {10, 10}});
  draw(GE_PRIM_TRIANGLE_STRIP, 4);
  ASSERT_EQ(lists().states.size(), 1u);
  // Four strip vertices make two triangles, each a record of its own; both point to the one state.
  ASSERT_EQ(lists().draws.size(), 2u);
  EXPECT_EQ(lists().draws[1].state_index, 0u);
  const DrawState& s = lists().states[0];
  // The register holds an offset, and offset 0 is the start of video memory at 0x04000000.
  EXPECT_EQ(s.target.colour, rt.memory.host_pointer(0x04000000, 1));
  EXPECT_EQ(s.target.colour_address, 0x04000000);
  EXPECT_EQ(s.target.depth, nullptr);
  EXPECT_EQ(s.flags.perspective, 0);
  // The pending range is the whole target, 512 pixels of 2 bytes over 272 rows, or 278,528 bytes,
  // and not just the area the strip touches.
  EXPECT_EQ(lists().pending_ranges, (std::vector<TargetRange>{{0x04000000, 512 * 2 * 272}}));
  EXPECT_EQ(gpu_state().statistics.primitives, 1u);
  flush_draws(rt);
  EXPECT_TRUE(lists().draws.empty());
  EXPECT_TRUE(lists().states.empty());
  EXPECT_TRUE(lists().pending_ranges.empty());
}

TEST_F(GeDraw, ReasonsADrawIsLeftOut) {
  // Each case breaks one condition of a draw that would otherwise be accepted, and names the
  // reason under which it must be counted.
  struct Case {
    const char* reason;
    std::function<void(GeDraw&)> setup;
    u32 primitive;
  };
  const Case cases[] = {
      {"points and lines", {}, GE_PRIM_LINE_STRIP},
      {"primitive type 7", {}, 7},
      {"morphing", [](GeDraw& t) { t.reg(GE_CMD_VERTEX_TYPE, kThroughFloat | 1u << 18); }, GE_PRIM_TRIANGLES},
      {"vertices with no position", [](GeDraw& t) { t.reg(GE_CMD_VERTEX_TYPE, 1u << 23 | 7u << 2); },
       GE_PRIM_TRIANGLES},
      {"no framebuffer", [](GeDraw& t) { t.reg(GE_CMD_FRAMEBUFFER_WIDTH, 0); }, GE_PRIM_TRIANGLES},
      {"framebuffer outside VRAM",
       [](GeDraw& t) {
         t.reg(GE_CMD_FRAMEBUFFER_ADDRESS, 0x1C0000);  // 544 KiB from 1.75 MiB
         t.reg(GE_CMD_FRAMEBUFFER_FORMAT, 3);
       },
       GE_PRIM_TRIANGLES},
      {"vertices outside guest memory", [](GeDraw&) { gpu_state().addresses.vertex_address = 0x09FFFFF8; },
       GE_PRIM_TRIANGLES},
      {"vertices outside guest memory",
       [](GeDraw&) { gpu_state().addresses.vertex_address = 0xFFFFFFF0; },  // the sum passes 2^32
       GE_PRIM_TRIANGLES},
      {"indices outside guest memory",
       [](GeDraw& t) {
         // The indices are one byte each here. Two bytes are left before the end of RAM and three
         // are needed.
         t.reg(GE_CMD_VERTEX_TYPE, kThroughFloat | 1u << 11);
         gpu_state().addresses.index_address = 0x09FFFFFE;
       },
       GE_PRIM_TRIANGLES},
      {"2D hidden (viewer)",
       [](GeDraw&) {
         gpu_state().camera.hide_game_hud = true;
         draw_hooks().viewer_battle_active = [] { return true; };
       },
       GE_PRIM_TRIANGLES},
      {"2D hidden (viewer)",
       [this](GeDraw&) {
         // The other way into a battle: no viewer hook, but the game's own mode word for training
         // together with an occupied object slot.
         gpu_state().camera.hide_game_hud = true;
         rt.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, kTrainingMode);
         rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE, 1);  // slot 0 in use
       },
       GE_PRIM_TRIANGLES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Both ways of being in a battle are taken back before a case sets up its own.
    draw_hooks().viewer_battle_active = nullptr;
    rt.memory.store32(TALVOK_GUEST_GAME_MODE_WORD, 0);
    // GoogleTest runs these once for a test, not for each turn of a loop, so they are called by
    // hand to start each case from the fixture's state.
    TearDown();
    SetUp();
    if (c.setup) c.setup(*this);
    const u64 before = not_drawn(c.reason);
    draw(c.primitive, 3);
    // The count must rise by exactly one, and neither a state nor a record may be left behind by a
    // draw that was given up.
    EXPECT_EQ(not_drawn(c.reason), before + 1);
    EXPECT_TRUE(lists().states.empty());
    EXPECT_TRUE(lists().draws.empty());
  }
}

// The viewer's hidden HUD leaves out only 2D draws that are not clears, and only in a battle
// of training or of the viewer.
TEST_F(GeDraw, TheHiddenHudKeepsClearsThreeDAndDrawsOutsideABattle) {
  // The first two cases each lack one condition for hiding, the switch or the battle. The last two
  // have both and are kept for what they draw.
  struct Case {
    const char* what;
    bool hidden, viewer_battle, clear, three_d;
  };
  const Case cases[] = {{"the switch off", false, true, false, false},
                        {"no battle", true, false, false, false},
                        {"a clear", true, true, true, false},
                        {"a 3D draw", true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    gpu_state().camera.hide_game_hud = c.hidden;
    // Copied, because the hook holds the value after this turn of the loop has ended.
    const bool battle = c.viewer_battle;
    draw_hooks().viewer_battle_active = [battle] { return battle; };
    if (c.clear) reg(GE_CMD_CLEAR_MODE, 1);
    if (c.three_d) {
      skinned_vertices({{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}});
    } else {
      vertices({{0, 0}, {10, 0}, {0, 10}});
    }
    draw(GE_PRIM_TRIANGLES, 3);
    EXPECT_EQ(not_drawn("2D hidden (viewer)"), 0u);
    EXPECT_EQ(lists().states.size(), 1u);
  }
  draw_hooks().viewer_battle_active = nullptr;
}

TEST_F(GeDraw, CulledDrawStillAppendsItsState) {
  reg(GE_CMD_CULLING_ON, 1);
  reg(GE_CMD_CULL_FACE, 1);
  vertices({{0, 0}, {0, 10}, {10, 0}});  // negative area after mapping
  draw(GE_PRIM_TRIANGLES, 3);
  // The state is appended even when its only triangle is culled, so a state without records is
  // normal in the lists.
  EXPECT_EQ(lists().states.size(), 1u);
  EXPECT_TRUE(lists().draws.empty());
}

TEST_F(GeDraw, TheRecordThatReachesTheLimitFlushesWithinItsCommand) {
  std::vector<std::array<float, 2>> corners;
  // Pairs of corners at x = 0 and x = 1 with equal y. Such rectangles have no height, yet each
  // still counts as a record.
  for (u32 i = 0; i < 65534; ++i) corners.push_back({static_cast<float>(i % 2), 0});
  vertices(corners);
  for (int k = 0; k < 6; ++k) {
    // Every draw moves the address on by 65,534 vertices; setting it back lets all of them share
    // one block of memory.
    gpu_state().addresses.vertex_address = kVertices;
    draw(GE_PRIM_RECTANGLES, 65534);  // 32,767 rectangles
  }
  ASSERT_EQ(lists().draws.size(), 6u * 32767);
  gpu_state().addresses.vertex_address = kVertices;
  // Six draws leave 196,602 records. The remaining 3,398 rectangles need 6,796 vertices and bring
  // the list to 200,000, at which point it must be emptied before the command returns.
  draw(GE_PRIM_RECTANGLES, 2 * (200000 - 6 * 32767));  // exactly the 200,000th record
  EXPECT_TRUE(lists().draws.empty());
  EXPECT_TRUE(lists().states.empty());
}

// A single vertex makes no triangle, so each draw adds a state and no record. Without a limit on
// states as well, the state list would grow while the record list stays empty.
TEST_F(GeDraw, DrawsThatAddNoRecordsStillFlushAtTheStateLimit) {
  vertices({{0, 0}});
  // Starts at 1, so the loop stops one state short of the limit and the draw after it is the one
  // that flushes.
  for (u64 i = 1; i < kDrawListLimit; ++i) {
    gpu_state().addresses.vertex_address = kVertices;
    draw(GE_PRIM_TRIANGLES, 1);
  }
  EXPECT_EQ(lists().states.size(), kDrawListLimit - 1);
  draw(GE_PRIM_TRIANGLES, 1);
  EXPECT_TRUE(lists().states.empty());
}

TEST_F(GeDraw, StateFromTheRegisters) {
  struct Case {
    const char* name;
    std::function<void(GeDraw&)> setup;
    std::function<void(const DrawState&)> check;
  };
  const Case cases[] = {
      {"ScissorRightStopsAt479", [](GeDraw& t) { t.reg(GE_CMD_SCISSOR_BOTTOM_RIGHT, 511 | 300 << 10); },
       [](const DrawState& s) {
         // The register asks for 511 and 300. Both are cut to the last pixel of the 480 x 272
         // picture, since the scissor's edges are inclusive.
         EXPECT_EQ(s.scissor.scissor_right, 479);
         EXPECT_EQ(s.scissor.scissor_bottom, 271);
       }},
      {"ScissorRightStopsAtTheStride",
       [](GeDraw& t) {
         t.reg(GE_CMD_FRAMEBUFFER_WIDTH, 256);
         t.reg(GE_CMD_SCISSOR_BOTTOM_RIGHT, 511);
       },
       [](const DrawState& s) { EXPECT_EQ(s.scissor.scissor_right, 255); }},
      {"ClearWritesWhatItsBitsSay",
       [](GeDraw& t) {
         // Bits 8 and 10 ask for colour and depth; bit 9, for alpha, is 0. The masks below say the
         // opposite, colour blocked and alpha open, to prove that a clear follows its own bits. It
         // also ignores the depth test and blending switched on here.
         t.reg(GE_CMD_CLEAR_MODE, 1 | 1 << 8 | 1 << 10);
         t.reg(GE_CMD_ALPHA_WRITE_MASK, 0);
         t.reg(GE_CMD_COLOUR_WRITE_MASK, 0xFFFFFF);
         t.reg(GE_CMD_DEPTH_TEST_ON, 1);
         t.reg(GE_CMD_BLENDING_ON, 1);
       },
       [](const DrawState& s) {
         EXPECT_EQ(s.flags.clear, 1);
         EXPECT_EQ(s.flags.write_rgb, 1);
         EXPECT_EQ(s.flags.depth_write, 1);
         EXPECT_EQ(s.flags.write_alpha, 0);
         EXPECT_EQ(s.flags.depth_test, 0);
         EXPECT_EQ(s.flags.blend, 0);
       }},
      {"TestsBlendAndTextureFunction",
       [](GeDraw& t) {
         t.reg(GE_CMD_ALPHA_TEST_ON, 1);
         t.reg(GE_CMD_DEPTH_TEST_ON, 1);
         t.reg(GE_CMD_DEPTH_WRITE_OFF, 1);
         // From the low byte up: function 6, reference 0x3C, mask 0x0F. The state holds the
         // reference already masked, so 0x3C becomes 0x0C.
         t.reg(GE_CMD_ALPHA_TEST, 0x0F3C06);
         t.reg(GE_CMD_DEPTH_TEST, 4);
         // Read by hexadecimal digit from the top: equation 5, destination factor A, source factor
         // 3.
         t.reg(GE_CMD_BLEND, 0x5A3);
         t.reg(GE_CMD_BLEND_FIXED_A, 0x030201);
         // The low bits hold function 3, bit 8 the use of the texture's alpha and bit 16 the
         // colour doubling.
         t.reg(GE_CMD_TEXTURE_FUNCTION, 0x010103);
         // Red is the lowest byte of a colour argument, so env_r is 0x30 and not 0x10.
         t.reg(GE_CMD_TEXTURE_ENV_COLOUR, 0x102030);
         t.reg(GE_CMD_COLOUR_WRITE_MASK, 0xFFFFFF);
         t.reg(GE_CMD_ALPHA_WRITE_MASK, 0xFF);
         t.reg(GE_CMD_SHADE_MODEL, 1);
         t.reg(GE_CMD_TEXTURING_ON, 1);  // no texture decoded: drawn untextured
       },
       [](const DrawState& s) {
         EXPECT_EQ(s.flags.alpha_test, 1);
         EXPECT_EQ(s.flags.depth_write, 0);
         EXPECT_EQ(s.tests.alpha_function, 6);
         EXPECT_EQ(s.tests.alpha_mask, 0x0F);
         EXPECT_EQ(s.tests.alpha_reference, 0x3C & 0x0F);
         EXPECT_EQ(s.tests.depth_function, 4);
         EXPECT_EQ(s.tests.blend_source, 3);
         EXPECT_EQ(s.tests.blend_destination, 0xA);
         EXPECT_EQ(s.tests.blend_equation, 5);
         EXPECT_EQ(s.tests.fix_a_b, 3);
         EXPECT_EQ(s.function.texture_function, 3);
         EXPECT_EQ(s.function.texture_alpha, 1);
         EXPECT_EQ(s.function.colour_double, 1);
         EXPECT_EQ(s.function.env_r, 0x30);
         EXPECT_EQ(s.flags.write_rgb, 0);
         EXPECT_EQ(s.flags.write_alpha, 0);
         EXPECT_EQ(s.flags.flat, 0);
         EXPECT_EQ(s.flags.textured, 0);
         EXPECT_EQ(s.texture.texels, nullptr);
         EXPECT_EQ(s.texture.texture_scale, 1);
       }},
      {"DepthBufferInMemory",
       [](GeDraw& t) {
         t.reg(GE_CMD_DEPTH_BUFFER_ADDRESS, 0x110000);
         t.reg(GE_CMD_DEPTH_BUFFER_WIDTH, 512);
       },
       [](const DrawState& s) {
         EXPECT_EQ(s.target.depth_address, 0x04110000);
         EXPECT_NE(s.target.depth, nullptr);
         EXPECT_EQ(s.target.depth_stride, 512u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    vertices({{0, 0}, {10, 0}, {0, 10}});
    if (c.setup) c.setup(*this);
    draw(GE_PRIM_TRIANGLES, 3);
    ASSERT_EQ(lists().states.size(), 1u);
    c.check(lists().states[0]);
  }
}

TEST_F(GeDraw, TwoEqualCommandsGiveTwoEqualStates) {
  // The three vertices are written twice because the first draw moves the address on to the
  // fourth. Equal states are not merged: the second draw gets state 1.
  vertices({{0, 0}, {10, 0}, {0, 10}, {0, 0}, {10, 0}, {0, 10}});
  draw(GE_PRIM_TRIANGLES, 3);
  draw(GE_PRIM_TRIANGLES, 3);
  ASSERT_EQ(lists().states.size(), 2u);
  EXPECT_TRUE(lists().states[0] == lists().states[1]);
  EXPECT_EQ(lists().draws[1].state_index, 1u);
}

TEST_F(GeDraw, LastThreeDViewForThePassShots) {
  // Static, because the graphics state keeps a pointer to it that one of the cases installs.
  static SettingsState scaled;
  struct Case {
    const char* name;
    std::function<void(GeDraw&)> setup;
    bool noted;
  };
  const Case cases[] = {
      {"SkinnedWithDepthWrites", {}, true},
      {"Through", [](GeDraw& t) { t.reg(GE_CMD_VERTEX_TYPE, kThroughFloat); }, false},
      {"ClearMode", [](GeDraw& t) { t.reg(GE_CMD_CLEAR_MODE, 1 | 1 << 10); }, false},
      {"NoWeights", [](GeDraw& t) { t.reg(GE_CMD_VERTEX_TYPE, kSkinnedFloat & ~(3u << 9)); }, false},
      {"DepthWritesOff", [](GeDraw& t) { t.reg(GE_CMD_DEPTH_WRITE_OFF, 1); }, false},
      {"NoDepthBuffer", [](GeDraw& t) { t.reg(GE_CMD_DEPTH_BUFFER_WIDTH, 0); }, false},
      // The depth target is then the Surface, twice as wide: the view keeps the game's width.
      {"AtRenderScaleTwo", [](GeDraw&) { gpu_state().captures.settings = &scaled; }, true},
  };
  scaled.live.render_scale = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    skinned_vertices({{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}});
    // Float registers hold the upper 24 bits, hence the shift: 240.0f is 0x43700000 and is stored
    // as 0x437000.
    reg(GE_CMD_VIEWPORT_SCALE_X, std::bit_cast<u32>(240.0f) >> 8);
    reg(GE_CMD_VIEWPORT_CENTRE_X + 1, std::bit_cast<u32>(2048.0f) >> 8);
    // The offset is in sixteenths of a pixel: 1808 / 16 = 113.
    reg(GE_CMD_SCREEN_OFFSET_X, 1808);
    gpu_state().frame_number = 41;
    // Makes the view differ from the identity, so a view that was never copied is noticed. It must
    // follow skinned_vertices, which resets the matrix.
    gpu_state().matrices.view_matrix[10] = 2;
    if (c.setup) c.setup(*this);
    draw(GE_PRIM_TRIANGLES, 3);
    // Every case draws; only whether its view is noted differs.
    ASSERT_EQ(lists().states.size(), 1u);
    const PassShotView& shot = gpu_state().pass_shot;
    ASSERT_EQ(shot.shot_view_seen, c.noted);
    if (!c.noted) continue;
    EXPECT_EQ(shot.shot_constants.view, gpu_state().matrices.view_matrix);
    EXPECT_EQ(shot.shot_constants.projection, gpu_state().matrices.projection_matrix);
    EXPECT_EQ(shot.shot_mapping.scale_x, 240.0f);
    EXPECT_EQ(shot.shot_mapping.centre_y, 2048.0f);
    EXPECT_EQ(shot.shot_mapping.offset_x, 113.0f);
    EXPECT_EQ(shot.depth_address, 0x04088000u);
    // Must also hold at render scale 2, where the buffer being drawn to is wider than the game's
    // 512.
    EXPECT_EQ(shot.depth_width, 512u);
    EXPECT_EQ(shot.shot_view_frame, 41u);
  }
}

// The cutscene audit takes its camera from the first 3D draw of a frame that is skinned, not a
// clear, and writes depth to a depth buffer; later draws of that frame leave it.
TEST_F(GeDraw, TheCutsceneAuditTakesEachFramesCameraFromItsFirstFighterDraw) {
  // Two draws are made in frame 7, with 2 and then 5 in view element 10. A captured 2 means that
  // the first draw qualified, and 5 that it was passed over for the second.
  struct Case {
    const char* name;
    std::function<void(GeDraw&)> first_draw;
    float captured;  // the view element 10 the frame's camera holds
  };
  const Case cases[] = {
      {"the first draw", {}, 2},
      {"a clear before it", [](GeDraw& t) { t.reg(GE_CMD_CLEAR_MODE, 1 | 1 << 10); }, 5},
      {"a draw without weights before it", [](GeDraw& t) { t.reg(GE_CMD_VERTEX_TYPE, kSkinnedFloat & ~(3u << 9)); }, 5},
      {"a through draw before it", [](GeDraw& t) { t.reg(GE_CMD_VERTEX_TYPE, kThroughFloat); }, 5},
      {"a draw without depth writes before it", [](GeDraw& t) { t.reg(GE_CMD_DEPTH_WRITE_OFF, 1); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GpuState& g = gpu_state();
    g.cutscene_audit.on = true;
    g.frame_number = 7;
    skinned_vertices({{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}});
    g.matrices.view_matrix[10] = 2;
    if (c.first_draw) c.first_draw(*this);
    draw(GE_PRIM_TRIANGLES, 3);
    // Puts back the vertex type and the identity matrices, and the two registers below undo the
    // other changes a case can make, so the second draw always qualifies.
    skinned_vertices({{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}});
    reg(GE_CMD_CLEAR_MODE, 0);
    reg(GE_CMD_DEPTH_WRITE_OFF, 0);
    g.matrices.view_matrix[10] = 5;
    draw(GE_PRIM_TRIANGLES, 3);
    ASSERT_TRUE(cutscene_camera_captured(g.cutscene_audit, 7));
    EXPECT_EQ(g.cutscene_audit.view[10], c.captured);
    EXPECT_EQ(g.cutscene_audit.projection, g.matrices.projection_matrix);
    // A new frame number alone is enough for the next qualifying draw to replace the camera.
    g.frame_number = 8;
    g.matrices.view_matrix[10] = 6;
    draw(GE_PRIM_TRIANGLES, 3);
    EXPECT_EQ(g.cutscene_audit.view[10], 6);
  }
}

// A fighter draw's vertices go through a projection with w = -z and clip z = -3z - 4, so that
// those nearer than w = 1 lie in front of the near plane.
TEST_F(GeDraw, TheCutsceneAuditCountsTheFighterDrawsVerticesOnTheScreen) {
  struct Case {
    const char* name;
    std::function<void(GeDraw&)> setup;
    // The expected smallest w among the vertices on the screen; 1.0e30 is what is reported when
    // none was measured.
    float nearest;
    u64 clipped;
  };
  const Case cases[] = {
      {"a fighter draw", {}, 0.5f, 1},
      {"the audit off", [](GeDraw&) { gpu_state().cutscene_audit.on = false; }, 1.0e30f, 0},
      {"a clear", [](GeDraw& t) { t.reg(GE_CMD_CLEAR_MODE, 1 | 1 << 10); }, 1.0e30f, 0},
      {"no weights", [](GeDraw& t) { t.unweighted_vertices({{0, 0, -0.5f}, {0, 0, -2}, {5, 0, -2}}); }, 1.0e30f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GpuState& g = gpu_state();
    g.cutscene_audit.on = true;
    g.frame_number = 3;
    // On the screen and in front of the near plane, on the screen behind it, off the screen.
    skinned_vertices({{0, 0, -0.5f}, {0, 0, -2}, {5, 0, -2}});
    // For z = -0.5 this gives w = 0.5 and clip z = -2.5, below -w and so clipped. For z = -2 it
    // gives w = 2 and clip z = 2, which is inside. The third vertex has x = 5 against w = 2 and is
    // off the screen. Hence nearest 0.5 and one clipped.
    g.matrices.projection_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -3, -1, 0, 0, -4, 0};
    if (c.setup) c.setup(*this);
    draw(GE_PRIM_TRIANGLES, 3);
    EXPECT_EQ(cutscene_nearest(g.cutscene_audit, 3), c.nearest);
    EXPECT_EQ(cutscene_clipped(g.cutscene_audit, 3), c.clipped);
    if (!g.cutscene_audit.on) {
      EXPECT_FALSE(cutscene_camera_captured(g.cutscene_audit, 3));
    }
  }
}

TEST_F(GeDraw, StageKeyLightSeesEachDrawAndPlansItsVertices) {
  // Six vertices for two draws of three, with the same triangle in both, so a difference between
  // the records comes from the hook alone.
  skinned_vertices({{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}});
  int calls = 0;
  draw_hooks().stage_key_light = [&](const VertexFormat&, const DrawConstants&, DrawState& s) {
    StageLookPlan plan;
    // Only the first call changes the state and returns a filled plan. The second returns an empty
    // one, which shows whether anything carries over from draw to draw.
    if (++calls == 1) {
      s.look.key_light = 1;
      s.look.key_light_values[3] = 0.25f;
      plan.stage_values = true;
      plan.scale = 2;
      plan.constant = 3;
    }
    return plan;
  };
  draw(GE_PRIM_TRIANGLES, 3);
  draw(GE_PRIM_TRIANGLES, 3);
  ASSERT_EQ(lists().states.size(), 2u);
  ASSERT_EQ(lists().draws.size(), 2u);
  EXPECT_EQ(lists().states[0].look.key_light, 1);
  EXPECT_EQ(lists().states[0].look.key_light_values[3], 0.25f);
  EXPECT_EQ(lists().states[1].look, DrawStageLook{});
  const DrawRecord& lit = lists().draws[0];
  std::vector<std::array<float, 4>> stage;
  for (const DrawVertex& v : lit.vertices) stage.push_back(v.stage);
  // The first three values are the position times the plan's scale, 0.5 * 2 = 1, and the fourth is
  // the plan's constant 3.
  EXPECT_EQ(stage, (std::vector<std::array<float, 4>>{{0, 0, 0, 3}, {1, 0, 0, 3}, {0, 1, 0, 3}}));
  for (const DrawVertex& v : lists().draws[1].vertices)
    EXPECT_EQ(v.stage, (std::array<float, 4>{})) << "the plan ended";
  EXPECT_EQ(gpu_state().stage_distances.nearest, 0.0f);
}

TEST_F(GeDraw, ContactShadowsGoBeforeTheFirstFighterLitDrawThatCoversTheScreen) {
  // The shadow pass needs a plan with fighter light and a scissor over the full picture. The third
  // case misses the second condition by one column, 478 instead of 479.
  struct Case {
    const char* name;
    bool fighter_lit;
    u32 scissor;
    bool culling;
    bool drawn;
  };
  const Case cases[] = {
      {"a fighter-lit draw over the screen", true, 479 | 271 << 10, false, true},
      {"culling on: each triangle both ways", true, 479 | 271 << 10, true, true},
      {"a fighter-lit draw in part of the screen", true, 478 | 271 << 10, false, false},
      {"a draw not fighter-lit", false, 479 | 271 << 10, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    skinned_vertices({{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}});
    // Seen from above: the floor's x and z are the screen's x and y, 100 pixels a unit.
    gpu_state().matrices.view_matrix = {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0};
    reg(GE_CMD_VIEWPORT_SCALE_X, std::bit_cast<u32>(100.0f) >> 8);
    reg(GE_CMD_VIEWPORT_SCALE_X + 1, std::bit_cast<u32>(100.0f) >> 8);
    reg(GE_CMD_SCISSOR_BOTTOM_RIGHT, c.scissor);
    reg(GE_CMD_CULLING_ON, c.culling ? 1 : 0);
    draw_hooks().stage_key_light = [&](const VertexFormat&, const DrawConstants&, DrawState&) {
      StageLookPlan plan;
      plan.fighter_light = c.fighter_lit;
      return plan;
    };
    int asked = 0;
    draw_hooks().contact_shadows = [&]() -> std::optional<std::vector<ShadowDisc>> {
      // Hands out one disc on the first request and nothing on later ones, as the renderer asks
      // again at each draw that qualifies.
      if (++asked > 1) return std::nullopt;
      return std::vector<ShadowDisc>{{{0.1f, 0.015f, 0.2f}, 0.36f, 114.75f, 80.325f}};
    };
    draw(GE_PRIM_TRIANGLES, 3);
    draw(GE_PRIM_TRIANGLES, 3);
    // Both qualifying draws ask, so the count is 2 although shadows are drawn once. Draws that do
    // not qualify must not ask at all.
    EXPECT_EQ(asked, c.drawn ? 2 : 0) << c.name;
    if (!c.drawn) {
      EXPECT_EQ(lists().states.size(), 2u) << c.name;
      continue;
    }
    // In order: the shadow, the draw it was put in front of, and the second draw.
    ASSERT_EQ(lists().states.size(), 3u) << c.name;
    const DrawState& shadow = lists().states[0];
    const DrawState& fighter = lists().states[1];
    // The shadow borrows the target and depth test of the draw that follows, so it is hidden by
    // the same things, but it writes no depth that could hide that draw.
    EXPECT_EQ(shadow.target, fighter.target) << c.name;
    EXPECT_EQ(shadow.flags.depth_test, fighter.flags.depth_test) << c.name;
    EXPECT_EQ(shadow.tests.depth_function, fighter.tests.depth_function) << c.name;
    EXPECT_EQ(shadow.flags.depth_write, 0) << c.name;
    EXPECT_EQ(shadow.flags.textured, 0) << c.name;
    EXPECT_EQ(shadow.flags.alpha_test, 0) << c.name;
    EXPECT_EQ(shadow.flags.blend, 1) << c.name;
    EXPECT_EQ(shadow.tests.blend_source, 2) << c.name;
    EXPECT_EQ(shadow.tests.blend_destination, 3) << c.name;
    // 20 segments of three triangles: the centre's and the two of the ring between the circles.
    u32 records = 0, centres = 0, inner = 0;
    // Each segment's centre triangle has one centre and two inner corners, and the two ring
    // triangles have three inner corners between them: 20 centres and 20 * 5 = 100 inner ones. The
    // outer corners have alpha 0. With culling on, the triangles given the wrong way round drop
    // out, so the count stays at 60.
    for (const DrawRecord& r : lists().draws) {
      if (r.state_index != 0) continue;
      ++records;
      for (const DrawVertex& v : r.vertices) {
        EXPECT_EQ(v.r + v.g + v.b, 0.0f) << c.name;
        centres += v.a == 114.75f;
        inner += v.a == 80.325f;
        EXPECT_TRUE(v.a == 114.75f || v.a == 80.325f || v.a == 0) << c.name << " alpha " << v.a;
      }
    }
    EXPECT_EQ(records, 60u) << c.name;
    EXPECT_EQ(centres, 20u) << c.name;
    EXPECT_EQ(inner, 20u * 5) << c.name;
    EXPECT_EQ(lists().draws[lists().draws.size() - 1].state_index, 2u)
        << c.name << ": the next draw asks again and gets none";
  }
}

TEST_F(GeDraw, TheSkyTestSeesAStageLitDrawsTransformedVerticesAndTakesItsLookAway) {
  // The hook's answer is the only difference between the two turns. With true, the stage look set
  // by the other hook must be gone from the stored state.
  for (const bool sky : {false, true}) {
    SetUp();
    skinned_vertices({{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}});
    draw_hooks().stage_key_light = [](const VertexFormat&, const DrawConstants&, DrawState& s) {
      s.look.stage_look = 1;
      StageLookPlan plan;
      plan.stage_values = true;
      plan.scale = 1;
      return plan;
    };
    std::size_t seen = 0;
    u32 seen_primitive = 0;
    draw_hooks().stage_sky = [&](std::span<const ClipVertex> v, u32 primitive, std::optional<std::span<const u32>> t) {
      // The sky test gets the strip's four vertices as drawn, not the six corners of its two
      // triangles.
      seen = v.size();
      seen_primitive = primitive;
      EXPECT_FALSE(t) << "the game's own strip has no triangle list";
      return sky;
    };
    draw(GE_PRIM_TRIANGLE_STRIP, 4);
    EXPECT_EQ(seen, 4u);
    EXPECT_EQ(seen_primitive, static_cast<u32>(GE_PRIM_TRIANGLE_STRIP));
    ASSERT_EQ(lists().states.size(), 1u);
    EXPECT_EQ(lists().states[0].look.stage_look, sky ? 0 : 1);
  }
}

TEST_F(GeDraw, BilinearFromTheFilterSetting) {
  // Filter 0 is nearest, 1 bilinear, and 2 leaves it to the game. Replacement textures, marked
  // `hd`, follow a setting of their own and are linear when it is absent, even with filter 0.
  struct Case {
    const char* name;
    int filter;  // -1: no setting
    bool game_linear, textured, hd;
    int texture_linear;  // -1: no setting
    bool bilinear;
  };
  const Case cases[] = {
      {"NoSettingIsNearest", -1, true, true, false, -1, false},
      {"Nearest", 0, true, true, false, -1, false},
      {"Bilinear", 1, false, true, false, -1, true},
      {"GameAsksForLinear", 2, true, true, false, -1, true},
      {"GameAsksForNearest", 2, false, true, false, -1, false},
      {"UntexturedNeverFilters", 1, true, false, false, -1, false},
      {"ReplacementsLinearByDefault", 0, false, true, true, -1, true},
      {"ReplacementsNearestWhenSoSet", 0, false, true, true, 0, false},
  };
  // Declared outside the loop, since the state keeps a pointer to it as the bound texture. The 16
  // texels match its size of 4 x 4.
  TextureCacheEntry entry;
  entry.valid = true;
  entry.texels.assign(16, 0xFFFFFFFF);
  entry.width = entry.height = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.filter >= 0) draw_hooks().texture_filter = [&] { return c.filter; };
    if (c.texture_linear >= 0) draw_hooks().texture_linear = [&] { return c.texture_linear != 0; };
    entry.hd = c.hd;
    gpu_state().texture.bound_texture = &entry;
    gpu_state().texture.texture_dirty = false;  // the binding stands: no decode
    reg(GE_CMD_TEXTURING_ON, c.textured ? 1 : 0);
    // Bit 8 of the filter register is the game's request for linear filtering.
    reg(GE_CMD_TEXTURE_FILTER, c.game_linear ? 1u << 8 : 0);
    vertices({{0, 0}, {10, 0}, {0, 10}});
    gpu_state().texture.texture_dirty = false;  // the entry above is the binding, not decoded
    draw(GE_PRIM_TRIANGLES, 3);
    ASSERT_EQ(lists().states.size(), 1u);
    EXPECT_EQ(lists().states[0].texture.bilinear, c.bilinear ? 1 : 0);
    EXPECT_EQ(gpu_state().statistics.bilinear_draws, c.bilinear ? 1u : 0u);
  }
}

// The Replays card's pictures are drawn only over the game's main menu; the card test is
// asked once per decoded texture.
TEST_F(GeDraw, AReplaysCardPictureOffTheMainMenuIsLeftOut) {
  constexpr u32 kRecord = 0x09100000, kBlock = 0x09200000;
  // Builds what the menu check reads: the current screen points to a record with 512 at offset 32
  // and a block pointer at offset 28, and the menu's state is at offset 448 of that block. States
  // 5 and 6 let the picture through, 7 does not.
  const auto main_menu = [&](u32 state) {
    rt.memory.store32(TALVOK_GUEST_CURRENT_SCREEN, kRecord);
    rt.memory.store32(kRecord + 32, 512);
    rt.memory.store32(kRecord + 28, kBlock);
    rt.memory.store32(kBlock + 448, state);
  };
  struct Case {
    const char* name;
    bool hooked, card, textured;
    u32 menu_state;  // 0: no screen record
    bool drawn;
    int asked;
  };
  const Case cases[] = {
      {"a card picture off the menu", true, true, true, 0, false, 1},
      {"a card picture behind another screen", true, true, true, 7, false, 1},
      {"a card picture over the main menu", true, true, true, 5, true, 1},
      {"a card picture under the menu's popup", true, true, true, 6, true, 1},
      {"another picture", true, false, true, 0, true, 1},
      {"untextured", true, true, false, 0, true, 0},
      {"no card test", false, true, true, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.menu_state != 0) main_menu(c.menu_state);
    int asked = 0;
    if (c.hooked) {
      draw_hooks().replay_card_picture = [&](std::span<const u32> texels, kelprun::i32 width, kelprun::i32 height) {
        ++asked;
        EXPECT_EQ(texels.size(), 16u);
        EXPECT_EQ(width, 4);
        EXPECT_EQ(height, 4);
        return c.card;
      };
    }
    // A fresh entry for each case, because the answer of the card test is kept in the entry and
    // would otherwise carry over.
    TextureCacheEntry entry;
    entry.valid = true;
    entry.texels.assign(16, 0xFFFFFFFF);
    entry.width = entry.height = 4;
    gpu_state().texture.bound_texture = &entry;
    reg(GE_CMD_TEXTURING_ON, c.textured ? 1 : 0);
    vertices({{0, 0}, {10, 0}, {0, 10}});
    gpu_state().texture.texture_dirty = false;  // the entry above is the binding, not decoded
    // Two draws of the same texture: the hook may be asked once only, yet both draws must be kept
    // or left out, and both are counted.
    for (int times = 0; times < 2; ++times) {
      gpu_state().addresses.vertex_address = kVertices;
      draw(GE_PRIM_TRIANGLES, 3);
    }
    EXPECT_EQ(lists().states.size(), c.drawn ? 2u : 0u);
    EXPECT_EQ(not_drawn("Replays card off the main menu"), c.drawn ? 0u : 2u);
    EXPECT_EQ(asked, c.asked);
    // -1 means not yet asked, as for an untextured draw. Without a hook the answer is stored as 0,
    // not a card.
    EXPECT_EQ(entry.replay_card, c.textured ? (c.hooked && c.card ? 1 : 0) : -1);
  }
}

TEST_F(GeDraw, WhileInBetweenPicturesAreMadeADrawIsAssembledASecondTimeFromHalfWayVertices) {
  InBetweenState& in_between = gpu_state().in_between;
  vertices({{100, 40}, {132, 72}});
  draw(GE_PRIM_RECTANGLES, 2);
  EXPECT_TRUE(lists().in_between_draws.empty());
  EXPECT_EQ(in_between.statistics.draws, 0u);

  in_between.in_between_active = true;
  gpu_state().addresses.vertex_address = kVertices;
  draw(GE_PRIM_RECTANGLES, 2);
  ASSERT_EQ(lists().in_between_draws.size(), 1u);
  // With no earlier picture to compare with, the in-between record keeps the draw's own position.
  EXPECT_EQ(lists().in_between_draws[0].vertices[0].x, 100);
  // Turns the vertices just noted into those of the previous picture. Without this step the next
  // draw would have nothing to be halved against.
  rotate_in_between_tables(in_between, true);
  flush_draws(rt);

  vertices({{110, 40}, {142, 72}});
  gpu_state().addresses.vertex_address = kVertices;
  draw(GE_PRIM_RECTANGLES, 2);
  ASSERT_EQ(lists().in_between_draws.size(), 1u);
  const DrawRecord& half_way = lists().in_between_draws[0];
  // Half way between the two pictures: (100 + 110) / 2 = 105, and below (132 + 142) / 2 = 137. The
  // real record stays at 110, and both records share one state.
  EXPECT_EQ(half_way.vertices[0].x, 105);
  EXPECT_EQ(half_way.vertices[1].x, 137);
  EXPECT_EQ(half_way.state_index, lists().draws[0].state_index);
  EXPECT_EQ(lists().draws[0].vertices[0].x, 110);
  // Two draws are counted, because the one made before the switch was turned on is left out.
  EXPECT_EQ(in_between.statistics, (InBetweenStatistics{2, 1, 1, 0, 0, 0}));
}

TEST_F(GeDraw, ThreeDDrawsNoteTheirVertexAddressesOnlyWhileInBetweenPicturesAreMade) {
  skinned_vertices({{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}});
  draw(GE_PRIM_TRIANGLES, 3);
  EXPECT_TRUE(gpu_state().in_between.vertex_addresses.empty());
  gpu_state().in_between.in_between_active = true;
  gpu_state().addresses.vertex_address = kVertices;
  draw(GE_PRIM_TRIANGLES, 3);
  // One address for each vertex, 16 bytes apart as in the skinned format. The first draw, made
  // with the switch off, added none.
  EXPECT_EQ(gpu_state().in_between.vertex_addresses, (std::vector<u32>{kVertices, kVertices + 16, kVertices + 32}));
  ASSERT_EQ(lists().draws.size(), 2u);
  EXPECT_EQ(lists().in_between_draws.size(), 1u);
}

TEST_F(GeDraw, GuestRangeView) {
  // The length is 64 bits wide so that a huge range stays huge. Cut to 32 bits, the last case
  // would be 16 bytes and would fit exactly before the end of RAM.
  struct Case {
    u32 address;
    u64 length;
    bool inside;
  };
  const Case cases[] = {
      {0x08000000, 0x2000000, true},    // all of RAM
      {0x09FFFFFF, 2, false},           // across RAM's end
      {0x04000000, 0x200000, true},     // all of the video memory
      {0x041FFFFF, 2, false},           // across its end
      {0x09FFFFF0, 0x100000010, false}, // a length that would wrap in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const u8* view = guest_range_view(rt, c.address, c.length);
    EXPECT_EQ(view != nullptr, c.inside);
    if (c.inside) {
      // The view must point at the range's first byte in host memory, not merely be non-null.
      EXPECT_EQ(view, rt.memory.host_pointer(c.address, 1));
    }
  }
}

TEST(DrawStateScale, Scale3Scissor) {
  DrawState s;
  s.scissor = {0, 0, 479, 271};
  s.target.colour_stride = 512;
  scale_draw_target(s, 3);
  // The edges are inclusive, so they scale as (479 + 1) * 3 - 1 = 1439 and (271 + 1) * 3 - 1 =
  // 815. Plain multiplication would give 1437 and 813 and lose the last two columns and rows.
  EXPECT_EQ(s.scissor, (DrawScissor{0, 0, 1439, 815}));
  EXPECT_EQ(s.target.colour_stride, 1536u);
  EXPECT_EQ(s.target.rows, 816);
}

}  // namespace
}  // namespace talvok::test
