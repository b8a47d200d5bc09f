// TalvokNative run as a child on the texture mods scene from a disc the test makes, with the
// users' list and packs in folders the test writes: the scene's one frame, dumped by the host,
// equals the golden picture the scene's run in process draws (texture_mods_scene_test.cpp) at
// render scales 1 to 3, with 1 and 8 render threads, with and without the packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "texture_mods_folders.h"
#include "texture_mods_scene.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  int scale;
  const char* threads;
  bool packs;
  const char* golden;
};

const Case kCases[] = {
    {"scale 1", 1, "1", false, "texture_mods_scale1.png"},
    {"scale 2", 2, "1", false, "texture_mods_scale2.png"},
    {"scale 3", 3, "1", false, "texture_mods_scale3.png"},
    {"scale 2, 8 render threads", 2, "8", false, "texture_mods_scale2.png"},
    {"scale 1 with packs", 1, "1", true, "texture_mods_packs_scale1.png"},
};

// The scene's one frame: its sceDisplaySetFrameBuf ends the host's first frame.
constexpr const char* kSceneFrame = "frame_000001.png";

// The golden's part (the scene's drawn part at the case's scale) of a dumped frame.
std::vector<std::uint8_t> drawn_part(const test_support::PngPicture& frame, int width, int height) {
  std::vector<std::uint8_t> part;
  for (int y = 0; y < height; ++y) {
    const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width * 4;
    part.insert(part.end(), row, row + static_cast<std::ptrdiff_t>(width) * 4);
  }
  return part;
}

TEST(TextureModsSceneNative, EveryCaseShownEqualsItsGolden) {
  test_support::TempDir dir;
  const fs::path disc = test_support::write_image(dir.path() / "disc.iso", test_support::build_game_disc());
  const mods_scene::ModsFolder folder;
  const mods_scene::PacksFolder packs;
  const fs::path no_packs = dir.path() / "no packs";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path shots = dir.path() / (std::string("shots ") + c.name);
    const test_support::ChildResult result = test_support::run_child(
        {TEXTURE_MODS_NATIVE_PATH, TEXTURE_MODS_EBOOT_PATH, disc.string()},
        {{"TALVOK_WINDOW", "0"},
         {"TALVOK_CLOCK_BASE", "1262304000"},
         {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.ini").string()},
         {"TALVOK_SCREENSHOT_DIR", shots.string()},
         {"TALVOK_SCREENSHOT_FRAMES", "1:1"},
         {"TALVOK_RENDER_SCALE", std::to_string(c.scale)},
         {"TALVOK_RENDER_THREADS", c.threads},
         {"TALVOK_TEXTURE_DIR", folder.mods.path().string()},
         {"TALVOK_TEXTURE_PACKS_DIR", (c.packs ? packs.packs.path() : no_packs).string()}},
        {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES", "TALVOK_TEXTURES",
         "TALVOK_TEXTURE_LINEAR", "TALVOK_DUMP_TEXTURES", "TALVOK_TEXTURE_FILTER", "TALVOK_GPU_DUMP_FRAME",
         "TALVOK_GPU_FRAME_LOG", "TALVOK_GPU_PROFILE"});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("[textures] 4 replacement(s) in "), std::string::npos) << result.out;
    const auto frame = test_support::read_png_rgba(shots / kSceneFrame);
    const auto expected = test_support::read_png_rgba(fs::path(TALVOK_MODS_GOLDENS) / c.golden);
    ASSERT_TRUE(frame.has_value()) << result.out;
    ASSERT_TRUE(expected.has_value()) << c.golden;
    ASSERT_EQ(expected->width, MODS_WIDTH * c.scale);
    ASSERT_EQ(expected->height, MODS_HEIGHT * c.scale);
    ASSERT_GE(frame->width, expected->width);
    ASSERT_GE(frame->height, expected->height);
    EXPECT_TRUE(drawn_part(*frame, expected->width, expected->height) == expected->pixels)
        << shots / kSceneFrame << " differs from " << c.golden;
  }
}

}  // namespace
