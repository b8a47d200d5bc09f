// TalvokNative run as a child on the mesh scene from a disc the test makes, headless with a fixed
// clock, its frames 1 to 4 dumped by the host, with the mesh folders the test writes from the
// child's own dumping run: each strip's own dump and the arm as its dumped group give the
// unreplaced frames pixel for pixel, the test's own meshes give the goldens the in-process run
// draws (mesh_scene_test.cpp) with the mesh threads off and on 8 render threads too, and an
// anchor drawn first warns once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mesh_scene.h"
#include "mesh_scene_folders.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Shown {
  test_support::ChildResult result;
  std::vector<fs::path> frames;  // frame_000001.png to frame_000004.png
};

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MeshSceneNative : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test_support::TempDir;
    disc_ = new fs::path(test_support::write_image(dir_->path() / "disc.iso", test_support::build_game_disc()));
    fs::create_directories(dir_->path() / "dumped");
    game_ = new Shown(show(dir_->path() / "dumped", true));
  }
  static void TearDownTestSuite() {
    delete game_;
    delete disc_;
    delete dir_;
  }

  // One run of the child with the mesh folder `meshes`; its shots in a folder of their own.
  static Shown show(const fs::path& meshes, bool dump, const char* render_threads = "1",
                    const char* mesh_threads = "1") {
    static int runs = 0;
    const fs::path shots = dir_->path() / ("shots " + std::to_string(++runs));
    Shown shown;
    shown.result = test_support::run_child(
        {MESH_SCENE_NATIVE_PATH, MESH_SCENE_EBOOT_PATH, disc_->string()},
        {{"TALVOK_WINDOW", "0"},
         {"TALVOK_CLOCK_BASE", "1262304000"},
         {"TALVOK_SETTINGS_FILE", (dir_->path() / "settings.ini").string()},
         {"TALVOK_SCREENSHOT_DIR", shots.string()},
         {"TALVOK_SCREENSHOT_FRAMES", "1:4"},
         {"TALVOK_RENDER_THREADS", render_threads},
         {"TALVOK_MESH_THREADS", mesh_threads},
         {"TALVOK_MESH_DIR", meshes.string()},
         {"TALVOK_DUMP_MESHES", dump ? "1" : "0"}},
        {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES", "TALVOK_RENDER_SCALE",
         "TALVOK_MESHES", "TALVOK_DUMP_MESHES_MAX", "TALVOK_TEXTURES", "TALVOK_DUMP_TEXTURES",
         "TALVOK_GPU_DUMP_FRAME", "TALVOK_GPU_FRAME_LOG", "TALVOK_GPU_PROFILE"});
    for (int f = 1; f <= MESH_FRAMES; ++f) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%06d.png", f);
      shown.frames.push_back(shots / name);
    }
    return shown;
  }

  static void expect_ran(const Shown& s) {
    ASSERT_EQ(s.result.exit_code, 0) << s.result.out << s.result.err;
    ASSERT_NE(s.result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << s.result.out;
  }

  // Frames `from` + 1 to 4 of `s` have the unreplaced run's pixels.
  static void expect_game_frames(const Shown& s, std::size_t from, const char* what) {
    for (std::size_t f = from; f < s.frames.size(); ++f) {
      const auto shown = test_support::read_png_rgba(s.frames[f]);
      const auto game = test_support::read_png_rgba(game_->frames[f]);
      ASSERT_TRUE(shown.has_value()) << what << ": " << s.frames[f] << "\n" << s.result.out;
      ASSERT_TRUE(game.has_value()) << game_->frames[f];
      EXPECT_TRUE(shown->pixels == game->pixels) << what << ": frame " << f + 1;
    }
  }

  static fs::path dumped() { return dir_->path() / "dumped"; }

  static test_support::TempDir* dir_;
  static fs::path* disc_;
  static Shown* game_;
};

test_support::TempDir* MeshSceneNative::dir_ = nullptr;
fs::path* MeshSceneNative::disc_ = nullptr;
Shown* MeshSceneNative::game_ = nullptr;

TEST_F(MeshSceneNative, TheUnreplacedRunDumpsEveryStripAndTheGroup) {
  expect_ran(*game_);
  EXPECT_EQ(mesh_scene::strip_dumps(dumped()).size(), 4u);
  EXPECT_FALSE(mesh_scene::group_anchor(mesh_scene::uncommented_groups(dumped())).empty());
  EXPECT_NE(game_->result.out.find("mesh pack: 0 draws given a mesh of the pack's, 0 group strips suppressed, "
                                   "4 meshes dumped"),
            std::string::npos)
      << game_->result.out;
  const auto first = test_support::read_png_rgba(game_->frames[0]);
  const auto last = test_support::read_png_rgba(game_->frames[MESH_FRAMES - 1]);
  ASSERT_TRUE(first && last) << game_->result.out;
  EXPECT_NE(first->pixels, last->pixels) << "the forearm turns";
}

TEST_F(MeshSceneNative, OwnDumpsAndTheDumpedGroupShowTheGamesFrames) {
  test_support::TempDir own, group;
  mesh_scene::copy_strip_dumps(dumped(), own.path());
  mesh_scene::write_dumped_group(dumped(), group.path());
  const Shown by_dumps = show(own.path(), false);
  expect_ran(by_dumps);
  EXPECT_NE(by_dumps.result.out.find("mesh pack: 16 draws given a mesh of the pack's"), std::string::npos)
      << by_dumps.result.out;
  expect_game_frames(by_dumps, 0, "own dumps");
  const Shown by_group = show(group.path(), false);
  expect_ran(by_group);
  EXPECT_NE(by_group.result.out.find("mesh pack: 3 draws given a mesh of the pack's, 3 group strips suppressed"),
            std::string::npos)
      << by_group.result.out;
  // Frame 1 only captures the anchor; from frame 2 the mesh stands for both strips.
  expect_game_frames(by_group, 1, "the group");
}

TEST_F(MeshSceneNative, OwnMeshesShowTheGoldensAsIdenticalFilesOnAnyThreads) {
  test_support::TempDir meshes;
  mesh_scene::write_own_meshes(dumped(), meshes.path());
  const Shown shown = show(meshes.path(), false);
  expect_ran(shown);
  EXPECT_NE(shown.result.out.find("drawn as nothing"), std::string::npos) << shown.result.out;
  EXPECT_NE(shown.result.out.find("replaced by quad.glb"), std::string::npos) << shown.result.out;
  for (std::size_t f = 0; f < shown.frames.size(); ++f) {
    const std::string name = "mesh_scene_own_f" + std::to_string(f + 1) + ".png";
    const auto picture = test_support::read_png_rgba(shown.frames[f]);
    const auto golden = test_support::read_png_rgba(fs::path(TALVOK_MESH_GOLDENS) / name);
    ASSERT_TRUE(picture.has_value()) << shown.frames[f];
    ASSERT_TRUE(golden.has_value()) << name;
    EXPECT_TRUE(picture->pixels == golden->pixels) << shown.frames[f] << " differs from " << name;
  }
  const Shown single = show(meshes.path(), false, "1", "0");
  const Shown eight = show(meshes.path(), false, "8", "1");
  expect_ran(single);
  expect_ran(eight);
  for (std::size_t f = 0; f < shown.frames.size(); ++f) {
    const std::string bytes = file_bytes(shown.frames[f]);
    EXPECT_EQ(file_bytes(single.frames[f]), bytes) << "mesh threads off, frame " << f + 1;
    EXPECT_EQ(file_bytes(eight.frames[f]), bytes) << "8 render threads, frame " << f + 1;
  }
}

// The upper arm, drawn first, as the anchor: the forearm moves a frame late, said once.
TEST_F(MeshSceneNative, AnAnchorDrawnFirstWarnsOnce) {
  test_support::TempDir meshes;
  const std::string ini = mesh_scene::uncommented_groups(dumped());
  const std::string anchor = mesh_scene::group_anchor(ini);
  const std::string other = ini.substr(ini.find("suppress = ") + 11, 16);
  fs::copy_file(dumped() / "dump" / (other + ".obj"), meshes.path() / (other + ".obj"));
  std::ofstream(meshes.path() / "meshes.ini") << "[group.first]\n" + other + " = " + other + ".obj\nsuppress = " +
                                                     anchor + "\n";
  const Shown shown = show(meshes.path(), false);
  expect_ran(shown);
  const std::string& out = shown.result.out;
  const std::size_t first = out.find("is drawn after the anchor, so it moves a frame late");
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("is drawn after the anchor", first + 10), std::string::npos) << out;
}

}  // namespace
