// TalvokNative on the 60 fps scene in a window on a private X server with the Vulkan renderer
// (mesa's software device, the validation layer on) at frame_rate=60: every in-between picture
// after the first shows sprite A 5 pixels back and everything else as the frame draws it, the
// exit lines count the scene's draws as it draws them, and the stop with a picture handed to
// the present thread ends the run cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "sixty_scene.h"
#include "sixty_scene_child.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"

namespace {

namespace fs = std::filesystem;

using sixty_scene::dump_name;
using test_support::contains;

// The bounding box of the pixels of one 8888 colour (red in the low byte); empty when none.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool operator==(const Box&) const = default;
};

Box box_of(const test_support::PngPicture& picture, unsigned colour) {
  Box box;
  const auto channels = static_cast<std::size_t>(picture.channels);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                              static_cast<std::size_t>(x)) * channels;
      bool same = true;
      for (std::size_t c = 0; c < 3; ++c) same = same && picture.pixels[at + c] == ((colour >> (8 * c)) & 255);
      if (!same) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

Box moved(Box box, int dx) {
  box.left += dx;
  box.right += dx;
  return box;
}

TEST(SixtySceneWindow, InBetweenPicturesShowTheMovedSpriteHalfWayAndTheRestAsDrawn) {
  if (!fs::exists(TALVOK_LAVAPIPE_ICD)) GTEST_SKIP() << "no mesa software Vulkan device here";
  test_support::TempDir dir;
  test_support::XvfbServer server(1280, 720);
  ASSERT_TRUE(server.running());
  const test_support::ChildResult result =
      sixty_scene::run_in_window(server, dir.path(), {}, sixty_scene::vulkan_environment());
  const std::string& out = result.out;
  ASSERT_EQ(result.exit_code, 0) << out << result.err;
  EXPECT_TRUE(contains(out, "[vulkan] started on ")) << out;
  EXPECT_FALSE(contains(out, "[vulkan] validation: ")) << out;

  std::set<int> between;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path() / "dumps")) {
    int frame = 0;
    if (std::sscanf(entry.path().filename().c_str(), "between_%d.png", &frame) == 1) between.insert(frame);
  }
  const int pictures = static_cast<int>(between.size());
  ASSERT_GE(pictures, 4) << out;
  for (const int frame : between) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const auto now = test_support::read_png(dir.path() / "dumps" / dump_name("frame", frame));
    const auto half = test_support::read_png(dir.path() / "dumps" / dump_name("between", frame));
    ASSERT_TRUE(now.has_value());
    ASSERT_TRUE(half.has_value());
    // The first picture of the mode has no previous frame to go half way from.
    const int back = frame == *between.begin() ? 0 : -5;
    const Box a = box_of(*now, SIXTY_SCENE_A_COLOUR);
    ASSERT_EQ(a.right - a.left + 1, SIXTY_SCENE_SPRITE_WIDTH);
    EXPECT_EQ(box_of(*half, SIXTY_SCENE_A_COLOUR), moved(a, back)) << "sprite A";
    for (const unsigned colour : {SIXTY_SCENE_B_COLOUR, SIXTY_SCENE_C_COLOUR, SIXTY_SCENE_STILL_COLOUR,
                                  SIXTY_SCENE_CUT_COLOUR}) {
      SCOPED_TRACE("colour " + std::to_string(colour));
      const Box drawn = box_of(*now, colour);
      EXPECT_GE(drawn.right, drawn.left);
      EXPECT_EQ(box_of(*half, colour), drawn);
    }
  }

  // Six draws a frame: the clear, the three sprites and the two triangles. The mode's first
  // frame has no partners; after it, the clear, sprite A and the still triangle go half way,
  // sprites B and C jump and the cut triangle's jump is a camera cut.
  const int matched = pictures - 1;
  const std::string line = "  in-between pictures: " + std::to_string(pictures) + " shown; of " +
                           std::to_string(6 * pictures) + " draws " + std::to_string(3 * matched) +
                           " half way, 6 with no partner, " + std::to_string(3 * matched) + " jumps (" +
                           std::to_string(matched) + " of them camera cuts), 0 draws in cinematics as drawn\n";
  EXPECT_TRUE(contains(out, line)) << line << out;
  // The host shows an in-between picture only for a frame it paces: one whose clock restarted
  // for running late (timing on this machine) has none. Each one it shows is a second picture of
  // its frame on the present thread.
  const std::string shown_words = "  60 fps: ";
  const std::size_t shown_at = out.find(shown_words);
  ASSERT_NE(shown_at, std::string::npos) << out;
  const int shown = std::stoi(out.substr(shown_at + shown_words.size()));
  EXPECT_LE(shown, pictures) << out;
  EXPECT_TRUE(contains(out, " in-between pictures shown, held at 30 fps 0 times")) << out;
  EXPECT_TRUE(contains(out, "\nVulkan: " + std::to_string(SIXTY_SCENE_FRAMES + shown) + " frames presented")) << out;
}

}  // namespace
