// The mesh scene run in process with the mesh pack, its frames 1 to 4 dumped as pictures: each
// strip drawn from its own dump, and the arm drawn as the group its group dump writes, give the
// unreplaced frames pixel for pixel; meshes of the test's own (the arm moved aside with the
// game's nearest weights, the stage quad tiled, the effect hidden) give the goldens; the mesh
// threads off and eight render threads change no pixel; an anchor drawn first warns once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "mesh_scene.h"
#include "mesh_scene_program.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/display/display.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/ge.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/mesh_pack/mesh_draw_path.h"
#include "talvok/mesh_pack/mesh_pack.h"
#include "talvok/mods/mod_text.h"
#include "talvok/settings/settings_start.h"
#include "talvok/settings/settings_state.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace {

namespace fs = std::filesystem;
using kelprun::u8;

struct Drawn {
  std::string stop_reason;
  std::string printed;
  std::string statistics;
  kelprun::u32 render_paths = 0;  // every flush's render path flags, or-ed
  std::vector<std::vector<u8>> frames;  // RGBA of frames 1 to 4
  int width = 0, height = 0;
};

// With `vulkan`, the Vulkan renderer off screen on mesa's software device, its native path on.
Drawn draw_scene(const fs::path& meshes, bool dump, const char* render_threads = "1",
                 const char* mesh_threads = "1", bool vulkan = false) {
  test_support::TempDir shots;
  test_support::ScopedEnvironment environment;
  environment.set("TALVOK_MESH_DIR", meshes.c_str())
      .set("TALVOK_DUMP_MESHES", dump ? "1" : "0")
      .set("TALVOK_RENDER_FRAMES", "0:1000")
      .set("TALVOK_RENDER_THREADS", render_threads)
      .set("TALVOK_MESH_THREADS", mesh_threads)
      .set("TALVOK_SCREENSHOT_DIR", shots.path().c_str())
      .set("TALVOK_SCREENSHOT_FRAMES", "1:4");
  talvok::reset_mesh_pack();
  static talvok::SettingsState settings;
  Drawn out;
  testing::internal::CaptureStdout();
  const auto run = test_support::run_booted(
      mesh_scene_program(),
      [vulkan](kelprun::Runtime& runtime) {
        talvok::install_ge(runtime);
        settings.reset();
        talvok::load_start_settings(settings);
        talvok::gpu_init(runtime, settings);
        talvok::install_display(runtime);
        talvok::install_mesh_pack();
        if (vulkan) {
          setenv("VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD, 1);
          talvok::reset_vulkan_for_tests();
          if (talvok::vulkan_start(nullptr)) {
            talvok::VulkanPathState& v = talvok::gpu_state().vulkan;
            v.running = v.draw_2d = v.native_on = true;
          }
        }
      },
      50000000,
      [&out](kelprun::Runtime&) {
        // The statistics at exit, which write the last frame's groups.
        out.statistics = talvok::gpu_stats_text();
        out.render_paths = talvok::gpu_state().vulkan.render_path_flags;
      });
  out.printed = testing::internal::GetCapturedStdout();
  out.stop_reason = run.stop_reason;
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(shots.path())) pictures.push_back(entry.path());
  std::sort(pictures.begin(), pictures.end());
  for (const fs::path& p : pictures) {
    const auto picture = test_support::read_png_rgba(p);
    if (!picture) continue;
    out.frames.push_back(picture->pixels);
    out.width = picture->width;
    out.height = picture->height;
  }
  if (vulkan) {
    testing::internal::CaptureStdout();
    talvok::vulkan_stop();
    testing::internal::GetCapturedStdout();
  }
  talvok::stop_render_threads();
  talvok::reset_ge_state();
  talvok::reset_gpu_state();
  talvok::reset_frame_hooks();
  talvok::reset_draw_hooks();
  talvok::reset_mesh_pack();
  return out;
}

// The strips' own dumps (16 hex digits and ".obj") of a dumping run.
std::vector<fs::path> strip_dumps(const fs::path& meshes) {
  std::vector<fs::path> dumps;
  for (const auto& entry : fs::directory_iterator(meshes / "dump")) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 20 && name.ends_with(".obj")) dumps.push_back(entry.path());
  }
  std::sort(dumps.begin(), dumps.end());
  return dumps;
}

// The group dump's sections without their ';', each anchor's file named ".obj".
std::string uncommented_groups(const fs::path& meshes) {
  std::ifstream in(meshes / "dump" / "mesh_groups.ini");
  std::string section, line;
  while (std::getline(in, line)) {
    if (!line.starts_with(";")) continue;
    line = line.substr(1);
    if (const std::size_t glb = line.find(".glb"); glb != std::string::npos) line.replace(glb, 4, ".obj");
    section += line + "\n";
  }
  return section;
}

class MeshScene : public ::testing::Test {
 protected:
  // The unreplaced run, dumping, once for all cases.
  static void SetUpTestSuite() {
    dumped_ = new test_support::TempDir;
    game_ = new Drawn(draw_scene(dumped_->path(), true));
  }
  static void TearDownTestSuite() {
    delete game_;
    delete dumped_;
  }
  static const Drawn& game() { return *game_; }
  static const fs::path& dumped() { return dumped_->path(); }

  static void expect_same_frames(const Drawn& d, std::size_t from, const char* what) {
    ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded) << what;
    ASSERT_EQ(d.frames.size(), game().frames.size()) << what;
    for (std::size_t f = from; f < d.frames.size(); ++f) {
      EXPECT_TRUE(d.frames[f] == game().frames[f]) << what << ": frame " << f + 1;
    }
  }

  static test_support::TempDir* dumped_;
  static Drawn* game_;
};

test_support::TempDir* MeshScene::dumped_ = nullptr;
Drawn* MeshScene::game_ = nullptr;

TEST_F(MeshScene, TheUnreplacedRunDumpsEveryStripReadableByTinyObjLoader) {
  ASSERT_EQ(game().stop_reason, test_support::kAllThreadsEnded);
  ASSERT_EQ(game().frames.size(), static_cast<std::size_t>(MESH_FRAMES));
  EXPECT_NE(game().frames[0], game().frames[3]) << "the forearm turns";
  const std::vector<fs::path> dumps = strip_dumps(dumped());
  ASSERT_EQ(dumps.size(), 4u) << "the stage quad, the two arm strips and the effect";
  for (const fs::path& dump : dumps) {
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(dump.string(), config)) << dump << reader.Error();
    EXPECT_FALSE(reader.GetAttrib().vertices.empty()) << dump;
    ASSERT_EQ(reader.GetShapes().size(), 1u);
    EXPECT_FALSE(reader.GetShapes()[0].mesh.indices.empty()) << dump;
  }
  EXPECT_NE(game().statistics.find("  mesh pack: 0 draws given a mesh of the pack's, 0 group strips suppressed, 4 meshes dumped\n"),
            std::string::npos)
      << game().statistics;
}

TEST_F(MeshScene, EachStripDrawnFromItsOwnDumpIsTheGamesPicture) {
  test_support::TempDir meshes;
  for (const fs::path& dump : strip_dumps(dumped())) fs::copy_file(dump, meshes.path() / dump.filename());
  const Drawn d = draw_scene(meshes.path(), false);
  expect_same_frames(d, 0, "own dumps");
  EXPECT_NE(d.statistics.find("  mesh pack: 16 draws given a mesh of the pack's"), std::string::npos) << d.statistics;
}

TEST_F(MeshScene, TheArmAsTheGroupItsGroupDumpWritesIsTheGamesPicture) {
  test_support::TempDir meshes;
  const std::string groups = uncommented_groups(dumped());
  const std::size_t equals = groups.find(" = group_");
  ASSERT_NE(equals, std::string::npos) << groups;
  const std::string anchor = groups.substr(equals + 9, 16);
  fs::copy_file(dumped() / "dump" / ("group_" + anchor + ".obj"), meshes.path() / ("group_" + anchor + ".obj"));
  meshes.write_file("meshes.ini", groups);
  const Drawn d = draw_scene(meshes.path(), false);
  expect_same_frames(d, 1, "the group");
  // Frame 1 only captures the anchor; from frame 2 the mesh stands for both strips.
  EXPECT_NE(d.statistics.find("  mesh pack: 3 draws given a mesh of the pack's, 3 group strips suppressed"),
            std::string::npos)
      << d.statistics;
  EXPECT_EQ(d.printed.find("drawn after the anchor"), std::string::npos) << d.printed;
}

// The test's own meshes: the arm's group moved a quarter aside (weights from the game's nearest
// vertices), the stage quad tiled twice, the effect drawn as nothing.
void write_own_meshes(const fs::path& dumped, const fs::path& meshes) {
  std::string ini = uncommented_groups(dumped);
  const std::size_t equals = ini.find(" = group_");
  const std::string anchor = ini.substr(equals + 9, 16);
  std::ifstream merged(dumped / "dump" / ("group_" + anchor + ".obj"));
  std::ofstream moved(meshes / ("group_" + anchor + ".obj"));
  std::string line;
  while (std::getline(merged, line)) {
    float x, y, z;
    if (line.starts_with("v ") && std::sscanf(line.c_str(), "v %f %f %f", &x, &y, &z) == 3) {
      moved << "v " << x + 0.25f << " " << y << " " << z << "\n";
    } else {
      moved << line << "\n";
    }
  }
  for (const fs::path& dump : strip_dumps(dumped)) {
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = dump.stem().string();
    if (text.find("# vertex format 00079C") != std::string::npos) ini += key + " = -\n";
    if (text.find("# vertex format 00019F") != std::string::npos) ini += key + " = quad.obj\n";
  }
  std::ofstream(meshes / "quad.obj") << "v -0.75 0.75 0.5\nv 0.75 0.75 0.5\nv -0.75 -0.75 0.5\nv 0.75 -0.75 0.5\n"
                                        "vt 0 1\nvt 2 1\nvt 0 -1\nvt 2 -1\nf 1/1 2/2 3/3\nf 3/3 2/2 4/4\n";
  std::ofstream(meshes / "meshes.ini") << ini;
}

// Frame f's picture beside the build, for a look.
void write_actual(const Drawn& d, std::size_t f, const std::string& name) {
  std::vector<u8> rgb;
  for (std::size_t i = 0; i < d.frames[f].size(); i += 4) rgb.insert(rgb.end(), &d.frames[f][i], &d.frames[f][i] + 3);
  talvok::write_png_rgb(fs::path(TALVOK_MESH_ACTUALS) / name, rgb, d.width, d.height);
}

// Frame f's picture against its golden; a missing or different golden leaves the picture drawn
// beside the build.
void expect_golden(const Drawn& d, std::size_t f) {
  const std::string name = "mesh_scene_own_f" + std::to_string(f + 1) + ".png";
  const auto golden = test_support::read_png_rgba(fs::path(TALVOK_MESH_GOLDENS) / name);
  const bool same = golden && golden->pixels == d.frames[f];
  if (!same) write_actual(d, f, name);
  EXPECT_TRUE(same) << name << " differs from its golden; the picture drawn is in " << TALVOK_MESH_ACTUALS;
}

TEST_F(MeshScene, MeshesOfTheirOwnGiveTheGoldensOnAnyThreads) {
  test_support::TempDir meshes;
  write_own_meshes(dumped(), meshes.path());
  const Drawn d = draw_scene(meshes.path(), false);
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  ASSERT_EQ(d.frames.size(), static_cast<std::size_t>(MESH_FRAMES));
  EXPECT_NE(d.printed.find("drawn as nothing"), std::string::npos) << d.printed;
  EXPECT_NE(d.printed.find("replaced by quad.obj"), std::string::npos) << d.printed;
  for (std::size_t f = 0; f < d.frames.size(); ++f) expect_golden(d, f);
  // The mesh rows on the calling thread, and eight render threads: the same pixels.
  const Drawn single = draw_scene(meshes.path(), false, "1", "0");
  const Drawn eight = draw_scene(meshes.path(), false, "8", "1");
  for (std::size_t f = 0; f < d.frames.size(); ++f) {
    EXPECT_TRUE(single.frames.at(f) == d.frames[f]) << "mesh threads off, frame " << f + 1;
    EXPECT_TRUE(eight.frames.at(f) == d.frames[f]) << "8 render threads, frame " << f + 1;
  }
}

// The upper arm, drawn first, as the anchor: the forearm moves a frame late, said once.
TEST_F(MeshScene, AnAnchorDrawnFirstWarnsOnce) {
  test_support::TempDir meshes;
  std::string ini = uncommented_groups(dumped());
  const std::size_t equals = ini.find(" = group_");
  const std::string anchor = ini.substr(equals + 9, 16);
  const std::string other = ini.substr(ini.find("suppress = ") + 11, 16);
  fs::copy_file(dumped() / (std::string("dump/") + other + ".obj"), meshes.path() / (other + ".obj"));
  meshes.write_file("meshes.ini", "[group.first]\n" + other + " = " + other + ".obj\nsuppress = " + anchor + "\n");
  const Drawn d = draw_scene(meshes.path(), false);
  ASSERT_EQ(d.stop_reason, test_support::kAllThreadsEnded);
  const std::size_t first = d.printed.find("is drawn after the anchor, so it moves a frame late");
  EXPECT_NE(first, std::string::npos) << d.printed;
  EXPECT_EQ(d.printed.find("is drawn after the anchor", first + 10), std::string::npos) << d.printed;
}

// Vulkan's own rasterizer draws each strip from its own dump as it draws the game's strips:
// every colour within one 5-bit step, but for at most one pixel in 2000. (Both runs are
// Vulkan's: its native path filters the stage texture otherwise than software does.)
TEST_F(MeshScene, VulkansNativePathDrawsTheMeshesAsTheGamesStrips) {
  test_support::TempDir none, meshes;
  for (const fs::path& dump : strip_dumps(dumped())) fs::copy_file(dump, meshes.path() / dump.filename());
  const Drawn game_on_vulkan = draw_scene(none.path(), false, "1", "1", true);
  const Drawn vulkan = draw_scene(meshes.path(), false, "1", "1", true);
  ASSERT_EQ(vulkan.stop_reason, test_support::kAllThreadsEnded);
  EXPECT_EQ(vulkan.render_paths & 4u, 4u) << "Vulkan's own rasterizer drew the frames";
  EXPECT_EQ(talvok::vulkan_validation_errors(), 0u);
  EXPECT_NE(vulkan.statistics.find("  mesh pack: 16 draws given a mesh of the pack's"), std::string::npos);
  ASSERT_EQ(vulkan.frames.size(), static_cast<std::size_t>(MESH_FRAMES));
  ASSERT_EQ(game_on_vulkan.frames.size(), vulkan.frames.size());
  for (std::size_t f = 0; f < vulkan.frames.size(); ++f) {
    int further = 0;
    const std::vector<u8>& a = game_on_vulkan.frames[f];
    const std::vector<u8>& b = vulkan.frames[f];
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); i += 4) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a[i + c] / 8 - b[i + c] / 8) > 1) {
          ++further;
          break;
        }
      }
    }
    EXPECT_LE(further, static_cast<int>(a.size() / 4 / 2000)) << "frame " << f + 1;
  }
}

}  // namespace
