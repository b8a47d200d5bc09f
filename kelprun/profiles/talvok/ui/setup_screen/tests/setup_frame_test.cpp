// The setup screen's frames: pictures of its states compared pixel for pixel with goldens a
// person has looked at (on a difference the frame drawn is left in the build folder to be
// looked at and, when right, copied over the golden), the fixed marks of every frame, the
// disc's pictures in their places, and the button hit test.
#include "talvok/setup_screen/setup_frame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "support/menu_screen_fixtures.h"
#include "support/pgf_builder.h"
#include "support/setup_frame_probes.h"
#include "support/golden_picture.h"
#include "support/temp_dir.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/tim2_decode.h"
#include "talvok/setup_screen/setup_pictures.h"

namespace talvok {
namespace {

using test_support::decoded_picture;

namespace fs = std::filesystem;

// Starts each test from reset text and picture state, because the drawing code keeps that state
// for the whole process and one test's pictures would otherwise show up in the next one's frame.
// The font is built from a sample specification. Tests that want the disc's pictures call
// load_fixture_pictures; the others draw the fallbacks.
class SetupFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_canvas_text();
    reset_setup_pictures();
    reset_menu_pictures();
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    ASSERT_TRUE(parse_pgf(font_, {reinterpret_cast<const u8*>(file.data()), file.size()}));
    // The pointer leads into the fixture, so TearDown resets the text state while font_ still
    // exists.
    use_canvas_pgf_font(&font_);
  }
  void TearDown() override {
    reset_canvas_text();
    reset_setup_pictures();
    // Closed here because the fixture's image file lies in dir_, which is destroyed only after
    // TearDown.
    close_disc_image();
  }
  void load_fixture_pictures() {
    runtime_.set_disc_image_path(dir_.write_file("disc.iso", test_support::disc_with_title_pack()));
    // The loader reports on standard output, so its line is captured into log_ for the test to
    // compare.
    testing::internal::CaptureStdout();
    load_disc_menu_pictures(runtime_);
    log_ = testing::internal::GetCapturedStdout();
  }
  static void expect_golden(const std::vector<u32>& frame, const std::string& name) {
    // An empty result means the frame matches; otherwise the returned text becomes the failure
    // message.
    EXPECT_EQ(test_support::golden_difference(frame, 480, 272, TALVOK_SETUP_GOLDENS, TALVOK_SETUP_ACTUALS, name,
                                              [](const fs::path& path, const std::vector<u8>& rgb, int w, int h) {
                                                return write_png_rgb(path, rgb, w, h);
                                              }),
              "");
  }

  PgfFont font_;
  test_support::TempDir dir_;
  kelprun::Runtime runtime_{0x2000000};
  std::string log_;
};

void expect_probes(const std::vector<u32>& frame, const SetupScreenModel& model) {
  // The middle argument repeats draw_button's rule for the focused button: only button 1 depends
  // on launch_ready.
  test_support::expect_setup_probes(frame, model.focus, model.focus != 1 || model.launch_ready, !model.message.empty());
}

// The first frame of a start with the executable in place and no disc image: the e2e test's
// first shot is compared with the same golden.
SetupScreenModel first_frame_without_image() {
  // The rest stays at its defaults: focus on button 0, no hover, a disc state of 0, which gives
  // the MISSING chip, and no notice.
  SetupScreenModel model;
  model.eboot_state = 1;
  model.eboot_message = "game/EBOOT.BIN";
  return model;
}

TEST_F(SetupFrameTest, WithoutTheDiscsPicturesMatchesTheGolden) {
  const SetupScreenModel model = first_frame_without_image();
  std::vector<u32> frame;
  ASSERT_TRUE(setup_screen_frame(model, frame));
  expect_probes(frame, model);
  expect_golden(frame, "setup_first_frame.png");
}

// Joins the awkward cases in one frame: texts too long for their lines, both chips in red, and a
// notice that has to be cut at the strip's greatest width.
TEST_F(SetupFrameTest, ARefusedLaunchWithALongReasonMatchesTheGolden) {
  SetupScreenModel model;
  // launch_ready stays false, so this is the focused but disabled button, while hover 0 gives the
  // first button its hover look.
  model.focus = 1;
  model.hover = 0;
  model.disc_state = 3;
  model.image_name = "Quorrin 7 (Japan) (Disc 1) [a backup that was cut short while copying].iso";
  model.image_folder = "/home/player/Games/PSP/dumps/first attempt";
  model.disc_message = "the image ends before its directory tree: the copy was cut short";
  model.eboot_state = 2;
  model.eboot_message = "not the decrypted 1.0 EBOOT";
  model.message = "That file cannot be used: the image ends before its directory tree, so it was cut short while "
                  "it was copied from the disc.";
  // A fixed tick, since the rising specks are drawn from it and have to match the golden.
  model.anim_tick = 200;
  std::vector<u32> frame;
  ASSERT_TRUE(setup_screen_frame(model, frame));
  expect_probes(frame, model);
  expect_golden(frame, "setup_refused.png");
}

TEST_F(SetupFrameTest, WithTheDiscsPicturesMatchesTheGoldenWithTheCharacterAndTheDuotoneInPlace) {
  load_fixture_pictures();
  // The sizes come from the fixture's pictures. The 150 x 210 of the character is what the pixel
  // arithmetic below builds on.
  EXPECT_EQ(log_, "[setup] the disc's pictures: background 480x272, character 150x210, panels 190x200\n");
  SetupScreenModel model;
  model.focus = 1;
  model.disc_state = 1;
  model.image_name = "talvok7.iso";
  model.image_folder = "/home/player/games";
  model.eboot_state = 1;
  model.eboot_message = "game/EBOOT.BIN";
  model.launch_ready = true;
  model.message = "Disc checked: QXRV52804 v01.01. Saved as iso_path=/home/player/games/talvok7.iso";
  model.anim_tick = 40;
  std::vector<u32> frame;
  ASSERT_TRUE(setup_screen_frame(model, frame));
  expect_probes(frame, model);
  expect_golden(frame, "setup_ready.png");

  // The character whole with its bottom-right corner at (510, 282): its pixel (110, 168).
  const MenuPicture character = decoded_picture(test_support::setup_character_tim2());
  // The character's left top is (510 - 150, 282 - 210) = (360, 72), so its pixel (110, 168) lands
  // on (470, 240). That point is clear of the notice, which ends before column 468, and of the
  // footer, which starts at row 251. The mask drops the alpha, which the exported frame does not
  // carry.
  EXPECT_EQ(frame[240 * 480 + 470], character.pixels[168 * 150 + 110] & 0xFFFFFF);
  // Left of the panel the backdrop alone: the background's duotone under the violet veil.
  const MenuPicture background = decoded_picture(test_support::setup_background_tim2());
  Canvas expected;
  // One pixel is enough: the duotone treats each pixel by itself and the veil is laid over the
  // same area as in the backdrop. Column 5 lies left of the panel, which starts at 12, and row 200
  // lies above the notice.
  expected.pixels[200 * 480 + 5] = background.pixels[200 * 480 + 5];
  setup_duotone(expected);
  canvas_gradient_rect(expected, 0, 0, 480, 272, 0x901A0E24, 0x802D1228);
  EXPECT_EQ(frame[200 * 480 + 5], expected.pixels[200 * 480 + 5] & 0xFFFFFF);
}

TEST_F(SetupFrameTest, PanelsAreTheWindowSheetRecolouredByLuminance) {
  load_fixture_pictures();
  const MenuPicture sheet = decoded_picture(test_support::setup_window_tim2());
  const MenuPicture& panels = setup_pictures().panels;
  // An assertion, not an expectation, because the loop indexes both pictures with the same
  // numbers.
  ASSERT_EQ(panels.pixels.size(), sheet.pixels.size());
  // With a sheet 190 wide these are the pixels (0, 0), (2, 2) and (95, 100).
  for (std::size_t i : {std::size_t{0}, std::size_t{190 * 2 + 2}, std::size_t{190 * 100 + 95}}) {
    const u32 p = sheet.pixels[i];
    // Worked out by hand instead of through LuminanceRamp, so a mistake in the table cannot hide
    // in the expected value.
    const u32 g = (((p >> 8) & 0xFF) * 150 + ((p >> 16) & 0xFF) * 77 + (p & 0xFF) * 29) >> 8;
    // The constants are the channels of kPanelDark and kPanelLight; a change of those colours has
    // to be repeated here.
    const u32 r = ((255 - g) * 0x12 + g * 0x4A) / 255, gg = ((255 - g) * 0x0A + g * 0x2A) / 255,
              b = ((255 - g) * 0x1C + g * 0x64) / 255;
    EXPECT_EQ(panels.pixels[i], (p & 0xFF000000u) | r << 16 | gg << 8 | b) << i;
  }
}

TEST_F(SetupFrameTest, PicturesThatAreNotReadAreSaidOnceAndNoImageSaysNothing) {
  testing::internal::CaptureStdout();
  // No image path is set yet, so the loader returns before it prints anything.
  load_disc_menu_pictures(runtime_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // A disc without the title pack: the read fails and its reason ends up in the one log line.
  runtime_.set_disc_image_path(dir_.write_file("plain.iso", disc_writer::build_game_disc({})));
  testing::internal::CaptureStdout();
  load_disc_menu_pictures(runtime_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[setup] the disc's menu pictures were not read: no such pack on the disc\n");
  // The failed load leaves the picture unloaded, which is what makes the backdrop choose its
  // gradient.
  EXPECT_FALSE(setup_pictures().background.loaded());
}

TEST(SetupButtonAt, Table) {
  const struct {
    // The points sit on both sides of the edges: 110 is the last column of button 0 and 111 is
    // already the gap, while rows 189 and 214 just miss the buttons.
    int x, y, button;
  } cases[] = {{111, 200, -1}, {110, 200, 0}, {22, 190, 0}, {21, 200, -1}, {117, 213, 1}, {205, 200, 1},
               {206, 200, -1}, {212, 213, 2}, {212, 214, -1}, {300, 189, -1}, {300, 200, 2}, {301, 200, -1}};
  for (const auto& c : cases) EXPECT_EQ(setup_button_at(c.x, c.y), c.button) << c.x << "," << c.y;
}

}  // namespace
}  // namespace talvok
