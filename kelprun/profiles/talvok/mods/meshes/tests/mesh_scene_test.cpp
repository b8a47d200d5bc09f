// Whole draws through the draw handler: a lit, skinned two-strip arm drawn by the game, dumped,
// and drawn again from its own dumps (each strip alone, then the two as a group made from the
// group dump's section) gives the same draw records, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "counting_new.h"
#include "glb_model_writer.h"
#include "kelprun/runtime.h"
#include "mesh_draw_fixture.h"
#include "pack/meshes_ini.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_dump.h"
#include "talvok/mods/mod_text.h"

namespace talvok::test {
namespace {

namespace fs = std::filesystem;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;

constexpr u32 kIndexed = kSkinnedType | 2u << 11;  // 16-bit indices
constexpr float kUpperX0 = -0.5f, kForeX0 = 0.0f;
constexpr u32 kUpper = 0x08200000, kFore = 0x08201000;
constexpr u32 kUpperIndices = 0x08210000, kForeIndices = 0x08211000;

// Values exact through "%.7g": sixteenths.
std::vector<GameVertex> arm_part(float x0, int bone) {
  std::vector<GameVertex> v;
  for (int i = 0; i < 6; ++i) {
    GameVertex g;
    g.weights[bone] = 1.0f;
    // Vertices come in pairs with one x, since i / 2 * 3 runs 0, 0, 3, 3, 6, 6: offsets 0, 0.1875
    // and 0.375 from x0. Even vertices lie at the lower y and odd ones at the upper, the zigzag a
    // strip needs. The normals have unit length (0.36 + 0.64 = 1).
    g.position = {x0 + 0.0625f * static_cast<float>(i / 2 * 3), i % 2 == 0 ? -0.125f : 0.125f, 0.5f};
    g.normal = {0.0f, i % 2 == 0 ? -0.6f : 0.6f, 0.8f};
    v.push_back(g);
  }
  return v;
}

// Draws the same two strips before and after replacements are loaded. A test first calls frame()
// with dumping on to get the game's own records and the dumps, then turns dumping off, loads its
// files and draws again to compare. The GPU state and the hooks are global, so SetUp resets them
// before each test.
class MeshSceneTest : public MeshDrawTest {
 protected:
  void SetUp() override {
    MeshDrawTest::SetUp();
    reset_gpu_state();
    reset_draw_hooks();
    install_mesh_pack();
    mesh_pack().dump = true;
    GpuState& g = gpu_state();
    g.frame.render_this_frame = true;
    reg(GE_CMD_FRAMEBUFFER_ADDRESS, 0);
    reg(GE_CMD_FRAMEBUFFER_WIDTH, 512);
    reg(GE_CMD_SCISSOR_BOTTOM_RIGHT, 479 | 271 << 10);
    reg(GE_CMD_VERTEX_TYPE, kIndexed);
    float_reg(GE_CMD_VIEWPORT_SCALE_X, 240.0f);
    float_reg(GE_CMD_VIEWPORT_SCALE_X + 1, -136.0f);
    float_reg(GE_CMD_VIEWPORT_SCALE_X + 2, 1.0f);
    float_reg(GE_CMD_VIEWPORT_CENTRE_X, 2048.0f);
    float_reg(GE_CMD_VIEWPORT_CENTRE_X + 1, 2048.0f);
    // The offset is in sixteenths of a pixel and puts the viewport centre in the middle of the 480
    // by 272 screen. An unturned x of -0.5 becomes 2048 - 120 = 1928, less 1808 gives column 120;
    // y = -0.125 becomes 2048 + 17 = 2065, less 1912 gives row 153.
    reg(GE_CMD_SCREEN_OFFSET_X, (2048 - 240) * 16);
    reg(GE_CMD_SCREEN_OFFSET_Y, (2048 - 136) * 16);
    // One white directional light, a dim ambient.
    reg(GE_CMD_LIGHTING_ON, 1);
    reg(GE_CMD_LIGHT0_ON, 1);
    reg(GE_CMD_LIGHT0_TYPE, 0);
    float_reg(GE_CMD_LIGHT0_POSITION_X + 2, 1.0f);
    reg(GE_CMD_LIGHT0_AMBIENT_COLOUR + 1, 0xFFFFFF);
    reg(GE_CMD_MATERIAL_DIFFUSE, 0xC08040);
    reg(GE_CMD_MATERIAL_AMBIENT, 0xFFFFFF);
    reg(GE_CMD_AMBIENT_COLOUR, 0x202020);
    GeMatrices& m = g.matrices;
    // World, view and projection are all identity, so w stays 1 and the bone matrices are the only
    // source of movement.
    m.world_matrix = m.view_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    m.projection_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    write_part(kUpper, kUpperIndices, arm_part(kUpperX0, 0));
    write_part(kFore, kForeIndices, arm_part(kForeX0, 1));
  }
  void reg(u32 n, u32 argument) { gpu_state().registers.ge_registers[n] = GE_COMMAND_WORD(n, argument); }
  // A GE command carries 24 bits of argument, so a float loses its low eight mantissa bits. 240.0f
  // is 0x43700000 and goes in as 0x437000; the values set in SetUp have zeros there and lose
  // nothing.
  void float_reg(u32 n, float value) { reg(n, std::bit_cast<u32>(value) >> 8); }

  // v must hold six vertices, as the index loop here and the count given to ge_draw are fixed at
  // 6. The indices run 0 to 5 in order, so the strip is v as it stands.
  void write_part(u32 vertices, u32 indices, const std::vector<GameVertex>& v) {
    StripDraw bytes(v);
    std::memcpy(rt_.memory.host_pointer(vertices, bytes.bytes().size()), bytes.bytes().data(), bytes.bytes().size());
    for (u16 i = 0; i < 6; ++i) rt_.memory.store16(indices + 2u * i, i);
  }

  // One frame: the upper arm still, the forearm turned by the frame; each part a strip of 6.
  std::vector<DrawRecord> frame(u64 number) {
    draw_frame(number);
    GpuState& g = gpu_state();
    // The copy comes before the clearing. Both lists are emptied together, so state indices start
    // over with each frame and frames can be compared byte for byte.
    std::vector<DrawRecord> records(g.draw.lists.draws.begin(), g.draw.lists.draws.end());
    g.draw.lists.draws.clear();
    g.draw.lists.states.clear();
    return records;
  }
  // Leaves the records in the draw lists for the caller to clear. The allocation check calls this
  // directly, because the copy made by frame() would itself allocate.
  void draw_frame(u64 number) {
    GpuState& g = gpu_state();
    g.frame_number = number;
    // 0.0625 in frame 1, 0.25 in frame 4. The pose changes with the frame while the vertex bytes
    // stay the same, so a replacement that ignored the bones would not match.
    const float turn = 0.0625f * static_cast<float>(number);
    g.matrices.bone_matrices = {};
    const std::array<float, 12> still = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Three axes, then a translation of 0.125 in x. In frame 1 the point (0.375, 0.125) goes to x
    // = 0.375 - 0.0078125 + 0.125 = 0.4921875 and y = 0.0234375 + 0.125 = 0.1484375. The axes are
    // not normalised, so the forearm also grows a little as it turns.
    const std::array<float, 12> turned = {1, turn, 0, -turn, 1, 0, 0, 0, 1, 0.125f, 0, 0};
    std::copy(still.begin(), still.end(), g.matrices.bone_matrices.begin());
    std::copy(turned.begin(), turned.end(), g.matrices.bone_matrices.begin() + 12);
    // The upper arm goes first and the forearm second. The GLB test relies on this order when it
    // looks for "draw 1" in the dump log.
    for (const auto& [v, i] : {std::pair{kUpper, kUpperIndices}, std::pair{kFore, kForeIndices}}) {
      g.addresses.vertex_address = v;
      g.addresses.index_address = i;
      // The primitive type sits from bit 16 up, the vertex count below it. Six strip vertices make
      // four triangles, so the two parts give eight records a frame.
      ge_draw(rt_, GE_PRIM_TRIANGLE_STRIP << 16 | 6);
    }
  }

  static bool same(const std::vector<DrawRecord>& a, const std::vector<DrawRecord>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(DrawRecord)) == 0;
  }
  // The same triangles, whatever their order and draw state: a group's mesh draws all its
  // strips' triangles in its anchor's place, with the anchor's state.
  static bool same_triangles(std::vector<DrawRecord> a, std::vector<DrawRecord> b) {
    // Both lists are copies, so the caller's records keep their order. The byte order means
    // nothing by itself; it brings equal records to equal places, and a triangle drawn twice in
    // one list must be twice in the other.
    for (std::vector<DrawRecord>* list : {&a, &b}) {
      for (DrawRecord& r : *list) r.state_index = 0;
      std::sort(list->begin(), list->end(), [](const DrawRecord& x, const DrawRecord& y) {
        return std::memcmp(&x, &y, sizeof(DrawRecord)) < 0;
      });
    }
    return same(a, b);
  }

  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  kelprun::Runtime rt_{0x2000000};
};

TEST_F(MeshSceneTest, StripsDrawnFromTheirOwnDumpsMatchTheGameRecordForRecord) {
  std::vector<std::vector<DrawRecord>> game;
  for (u64 f = 1; f <= 4; ++f) game.push_back(frame(f));
  ASSERT_EQ(game[0].size(), 8u);
  ASSERT_EQ(mesh_dump_count(), 2u);
  // Each strip's dump becomes its replacement.
  for (const auto& entry : fs::directory_iterator(folder_ / "dump")) {
    const std::string name = entry.path().filename().string();
    // Sixteen characters of key and four of extension. The length passes over the merged group
    // files, whose names are longer.
    if (name.size() == 20 && name.ends_with(".obj")) fs::copy_file(entry.path(), folder_ / name);
  }
  mesh_pack().dump = false;
  read_meshes_ini();
  ASSERT_EQ(mesh_pack().replacements.size(), 2u);
  testing::internal::CaptureStdout();
  for (u64 f = 1; f <= 4; ++f) EXPECT_TRUE(same(frame(f), game[f - 1])) << "frame " << f;
  testing::internal::GetCapturedStdout();
  // Two strips in four frames. Without this count the test would also pass if no replacement were
  // used and the game's strips were simply drawn again.
  EXPECT_EQ(gpu_state().statistics.mesh_draws, 8u);
}

TEST_F(MeshSceneTest, GroupMadeFromTheGroupDumpMatchesTheGameFromItsSecondFrame) {
  std::vector<std::vector<DrawRecord>> game;
  for (u64 f = 1; f <= 4; ++f) game.push_back(frame(f));
  // The frame of the dumps is written as groups when a later frame's strip arrives, or at exit.
  flush_groups();
  const std::string groups = read(folder_ / "dump" / "mesh_groups.ini");
  ASSERT_NE(groups.find(";[group.f2_1]"), std::string::npos) << groups;
  // The section without its ';', its anchor's file the merged OBJ.
  std::string section;
  for (std::string_view text = groups; !text.empty();) {
    const std::string line = std::string(take_line(text));
    if (line.starts_with(";")) section += line.substr(1) + "\n";
  }
  const std::size_t glb = section.find(".glb");
  ASSERT_NE(glb, std::string::npos);
  section.replace(glb, 4, ".obj");
  const std::size_t equals = section.find(" = group_");
  const std::string anchor = section.substr(equals + 9, 16);
  fs::copy_file(folder_ / "dump" / ("group_" + anchor + ".obj"), folder_ / ("group_" + anchor + ".obj"));
  // The unnamed stream closes at the end of the statement, so the text is written out before
  // read_meshes_ini opens the file.
  std::ofstream(folder_ / "meshes.ini") << section;
  mesh_pack().dump = false;
  read_meshes_ini();
  ASSERT_EQ(mesh_pack().groups.size(), 1u) << section;
  testing::internal::CaptureStdout();
  std::vector<std::vector<DrawRecord>> drawn;
  for (u64 f = 1; f <= 4; ++f) drawn.push_back(frame(f));
  // A steady frame of the group allocates nothing, on one thread and on eight.
  for (const int threads : {1, 8}) {
    render_pool().start(threads);
    for (u64 f = 5; f <= 8; ++f) {
      const std::uint64_t before = padcheck::allocations.load();
      draw_frame(f);
      // The first frame after the pool starts may still allocate; frames 6 to 8 may not.
      if (f > 5) {
        EXPECT_EQ(padcheck::allocations.load(), before) << "frame " << f << ", " << threads << " threads";
      }
      gpu_state().draw.lists.draws.clear();
      gpu_state().draw.lists.states.clear();
    }
    render_pool().stop();
  }
  const std::string log = testing::internal::GetCapturedStdout();
  for (u64 f = 1; f <= 4; ++f) {
    EXPECT_TRUE(same_triangles(drawn[f - 1], game[f - 1])) << "frame " << f;
  }
  EXPECT_EQ(log.find("drawn after the anchor"), std::string::npos) << log;
  // Frames 1 to 4 once and 5 to 8 twice make twelve. The upper arm is suppressed in all but the
  // first, where the game's own strips are drawn: 12 - 1 = 11.
  EXPECT_EQ(gpu_state().statistics.strips_suppressed, 11u);
}

// The arm as one GLB written by the glTF library, the strips' own vertices skinned by their own
// joints (part0_bone1 the forearm, the anchor; part1_bone0 the upper arm): the game's triangles
// from the group's second frame on.
TEST_F(MeshSceneTest, GroupGlbWithItsOwnJointsMatchesTheGameFromItsSecondFrame) {
  std::vector<std::vector<DrawRecord>> game;
  for (u64 f = 1; f <= 4; ++f) game.push_back(frame(f));
  const std::vector<fs::path> dumps = [&] {
    std::vector<fs::path> d;
    for (const auto& entry : fs::directory_iterator(folder_ / "dump")) {
      const std::string name = entry.path().filename().string();
      if (name.size() == 20 && name.ends_with(".obj")) d.push_back(entry.path());
    }
    return d;
  }();
  ASSERT_EQ(dumps.size(), 2u);
  // Which dump is which: the mesh_dump.log names the forearm's (drawn second) with "draw 1".
  const std::string log = [&] {
    std::ifstream in(folder_ / "dump" / "mesh_dump.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  const std::size_t fore_line = log.find(" draw 1 ");
  ASSERT_NE(fore_line, std::string::npos) << log;
  const std::string fore = log.substr(log.rfind('\n', fore_line) == std::string::npos ? 0 : log.rfind('\n', fore_line) + 1, 16);
  const std::string upper = dumps[0].stem() == fore ? dumps[1].stem().string() : dumps[0].stem().string();

  tinygltf::Model model;
  std::vector<float> positions, normals, weights;
  std::vector<kelprun::u8> joints;
  std::vector<kelprun::u16> indices;
  for (const auto& [part, x0, bone] : {std::tuple{0, kForeX0, 1}, std::tuple{1, kUpperX0, 0}}) {
    const std::vector<GameVertex> v = arm_part(x0, bone);
    const auto base = static_cast<kelprun::u16>(positions.size() / 3);
    for (const GameVertex& g : v) {
      positions.insert(positions.end(), g.position.begin(), g.position.end());
      normals.insert(normals.end(), g.normal.begin(), g.normal.end());
      // A joint number counts within skin.joints, not within the nodes: 0 leads to node 1, the
      // forearm's bone, and 1 to node 2, the upper arm's.
      joints.insert(joints.end(), {static_cast<kelprun::u8>(part), 0, 0, 0});
      weights.insert(weights.end(), {1, 0, 0, 0});
    }
    // The strip's triangles as the game winds them.
    for (kelprun::u16 j = 2; j < v.size(); ++j) {
      const kelprun::u16 a = base + j - 2, b = base + j - 1, c = base + j;
      if (j % 2 == 0) {
        indices.insert(indices.end(), {a, b, c});
      } else {
        indices.insert(indices.end(), {b, a, c});
      }
    }
  }
  const std::size_t n = positions.size() / 3;
  tinygltf::Primitive arm;
  arm.mode = TINYGLTF_MODE_TRIANGLES;
  arm.attributes = {
      {"POSITION", add_accessor(model, add_view(model, bytes_of(positions)), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n)},
      {"NORMAL", add_accessor(model, add_view(model, bytes_of(normals)), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n)},
      {"JOINTS_0", add_accessor(model, add_view(model, joints), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, n)},
      {"WEIGHTS_0", add_accessor(model, add_view(model, bytes_of(weights)), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, n)}};
  arm.indices = add_accessor(model, add_view(model, bytes_of(indices)), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                             TINYGLTF_TYPE_SCALAR, indices.size());
  tinygltf::Mesh mesh;
  mesh.primitives = {arm};
  model.meshes = {mesh};
  tinygltf::Node body, fore_bone, upper_bone;
  body.mesh = 0;
  body.skin = 0;
  fore_bone.name = "part0_bone1";
  upper_bone.name = "part1_bone0";
  model.nodes = {body, fore_bone, upper_bone};
  tinygltf::Skin skin;
  skin.joints = {1, 2};
  model.skins = {skin};
  model.asset.version = "2.0";
  tinygltf::TinyGLTF library;
  ASSERT_TRUE(library.WriteGltfSceneToFile(&model, (folder_ / "arm.glb").string(), true, true, false, true));
  std::ofstream(folder_ / "meshes.ini") << "[group.arm]\n" << fore << " = arm.glb\nsuppress = " << upper << "\n";
  mesh_pack().dump = false;
  testing::internal::CaptureStdout();
  read_meshes_ini();
  std::vector<std::vector<DrawRecord>> drawn;
  for (u64 f = 1; f <= 4; ++f) drawn.push_back(frame(f));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("its own bone weights"), std::string::npos) << printed;
  for (u64 f = 1; f <= 4; ++f) EXPECT_TRUE(same_triangles(drawn[f - 1], game[f - 1])) << "frame " << f;
  // One mesh a frame in frames 2 to 4; frame 1 still shows the game's two strips.
  EXPECT_EQ(gpu_state().statistics.mesh_draws, 3u);
}

// 600 frames of the group and of the plain replacements on 8 render threads give the records
// of the mesh rows on the calling thread (and, under the thread sanitizer, no race).
TEST_F(MeshSceneTest, SixHundredFramesOnEightThreadsMatchTheRowsOnOneThread) {
  for (u64 f = 1; f <= 2; ++f) frame(f);
  // One strip keeps its own dump, the other gets a grid of 2,025 vertices: rows in 4 chunks.
  bool first = true;
  for (const auto& entry : fs::directory_iterator(folder_ / "dump")) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 20 || !name.ends_with(".obj")) continue;
    if (!first) {
      fs::copy_file(entry.path(), folder_ / name);
      continue;
    }
    first = false;
    std::ofstream grid(folder_ / name);
    for (int y = 0; y < 45; ++y) {
      for (int x = 0; x < 45; ++x) grid << "v " << -0.5 + x / 44.0 << " " << -0.125 + y / 176.0 << " 0.5\n";
    }
    for (int y = 0; y + 1 < 45; ++y) {
      for (int x = 0; x + 1 < 45; ++x) {
        // OBJ numbers start at 1. a + 1 is the next vertex in the row, a + 45 the one in the next
        // row and a + 46 the diagonal one: the first cell gives 1 2 47 and 1 47 46. The 44 by 44
        // cells make 3,872 triangles.
        const int a = y * 45 + x + 1;
        grid << "f " << a << " " << a + 1 << " " << a + 46 << "\nf " << a << " " << a + 46 << " " << a + 45 << "\n";
      }
    }
  }
  mesh_pack().dump = false;
  // Both runs start the pool with eight threads and draw frames 3 to 602; only the mesh-thread
  // switch differs. The meshes are read again for each run, and the switch goes back to true
  // because it outlives the run.
  const auto run = [&](bool threads) {
    testing::internal::CaptureStdout();
    read_meshes_ini();
    set_mesh_threads(threads);
    render_pool().start(8);
    std::vector<std::vector<DrawRecord>> frames;
    for (u64 f = 3; f < 603; ++f) frames.push_back(frame(f));
    render_pool().stop();
    set_mesh_threads(true);
    testing::internal::GetCapturedStdout();
    return frames;
  };
  const auto threaded = run(true), single = run(false);
  ASSERT_EQ(threaded.size(), 600u);
  for (std::size_t f = 0; f < threaded.size(); ++f) {
    ASSERT_FALSE(threaded[f].empty());
    ASSERT_TRUE(same(threaded[f], single[f])) << "frame " << f + 3;
  }
}

}  // namespace
}  // namespace talvok::test
