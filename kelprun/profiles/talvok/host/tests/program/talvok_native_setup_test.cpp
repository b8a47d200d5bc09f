// TalvokNative's disc setup screen on a private X server, driven as a person drives it: by
// keys and by the mouse through the chooser to the disc image, Shift held at start, the window
// closed, full screen, an executable copied in meanwhile, a pick that is no disc. The screen's
// shots are compared with the goldens and their marks, and the screen itself with the shots.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/menu_disc.h"
#include "support/pgf_builder.h"
#include "support/png_reader.h"
#include "support/setup_frame_probes.h"
#include "support/temp_dir.h"
#include "support/x_windows.h"
#include "support/xvfb_server.h"
#include "talvok/menu_pictures/tim2_decode.h"
#include "talvok/setup_screen/setup_frame.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ChildResult;
using test_support::RunningChild;

// Passed whole to the window helpers, while tap and click find the window by its "Disc Setup"
// part, so a new title has to keep that part or change their search too.
constexpr const char* kSetupTitle = "TalvokNative \u2014 Disc Setup";

// Packs three bytes a pixel into 0xRRGGBB, row by row, so pixel (x, y) of a 480 wide shot is at y
// * 480 + x. The top byte stays zero, which is why decoded pictures are masked with 0xFFFFFF
// before they are compared with it.
std::vector<std::uint32_t> frame_of(const test_support::PngPicture& png) {
  std::vector<std::uint32_t> frame;
  // Adding to i rather than subtracting from the unsigned size keeps an empty picture from
  // wrapping round; an incomplete last triple is dropped.
  for (std::size_t i = 0; i + 2 < png.pixels.size(); i += 3) {
    frame.push_back(std::uint32_t(png.pixels[i]) << 16 | std::uint32_t(png.pixels[i + 1]) << 8 | png.pixels[i + 2]);
  }
  return frame;
}

// A program folder of its own (the program linked in, game/EBOOT.BIN, the builder's
// jpn0.pgf), a home holding discs/talvok.iso, and a private X server.
class SetupStart : public ::testing::Test {
 protected:
  SetupStart() : server_(1920, 1080) {
    fs::create_directories(dir_.path() / "game");
    // The link makes the temporary folder the program's own: the tests look for its settings and
    // its log beside the link, not beside the built program.
    fs::create_symlink(TALVOK_NATIVE_PATH, program());
    fs::copy_file(TALVOK_EBOOT_PATH, eboot());
    dir_.write_file("flash0/font/jpn0.pgf", test_support::build_pgf(test_support::sample_pgf_spec()));
    talvok::disc_writer::GameDiscSpec spec;
    spec.game_data = true;
    spec.font_module = test_support::read_file(TALVOK_FONT_MODULE_PATH);
    // This image carries the menu pictures the first test looks for in the frame; with
    // TALVOK_TEST_DISC_PATH the program reports that they were not read.
    dir_.write_file("home/discs/talvok.iso", test_support::disc_with_title_pack(spec));
  }

  fs::path program() const { return dir_.path() / "TalvokNative"; }
  fs::path eboot() const { return dir_.path() / "game" / "EBOOT.BIN"; }
  fs::path shots() const { return dir_.path() / "shots"; }
  // The constructor does not write this file, so a test that puts nothing here starts without a
  // remembered image.
  fs::path settings() const { return dir_.path() / "talvok-settings.cfg"; }
  fs::path image() const { return dir_.path() / "home" / "discs" / "talvok.iso"; }

  // HOME decides where the chooser opens, one step above discs. The dispatch limit makes a
  // launched game stop by itself, so that waiting for the child ends and "Runtime stopped: " is
  // printed.
  test_support::ChildEnvironment environment() const {
    test_support::ChildEnvironment env = test_support::windowed_child_environment(server_.display());
    env.insert(env.end(), {{"HOME", (dir_.path() / "home").string()},
                           {"FONTCONFIG_FILE", TALVOK_PINNED_FONTS},
                           {"TALVOK_CONTROLLER", "0"},
                           {"TALVOK_NATIVE_PADS", "0"},
                           {"TALVOK_MAX_DISPATCHES", "2000"},
                           {"TALVOK_CLOCK_BASE", "1262304000"},
                           {"TALVOK_DEV_SETUP_SHOTS", shots().string()}});
    return env;
  }
  // Names the child must not inherit: a TALVOK_ISO or a settings file from the caller's shell
  // could supply an image, and WAYLAND_DISPLAY could draw the window away from the private server.
  // A test that sets TALVOK_ISO itself passes its own list without it.
  static std::vector<std::string> unset() { return {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "WAYLAND_DISPLAY", "TALVOK_FONT_DIR"}; }

  // Takes the arguments by value because it puts the program's path in front of them. The time
  // limit matters for tap, whose --sync waits until the window has the focus.
  int xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "/usr/bin/xdotool");
    return test_support::run_child(arguments, {{"DISPLAY", server_.display()}}, {}, "", 20s).exit_code;
  }
  // A key held long enough for a frame of the screen to see it.
  void tap(const std::string& key) const {
    // The pattern matches the setup window or the chooser, and %1 is the first match. The key goes
    // to whichever window has the focus, hence the windowfocus before it. A failed assertion
    // leaves only this helper; the test goes on.
    ASSERT_EQ(xdotool({"search", "--name", "Disc Setup|disc image", "windowfocus", "--sync", "%1", "keydown", key}), 0);
    std::this_thread::sleep_for(150ms);
    ASSERT_EQ(xdotool({"keyup", key}), 0);
  }
  // Mouse clicks at a point of the 480 x 272 picture of the window at scale 2.
  void click(int x, int y, int clicks) const {
    // Picture points are doubled into window pixels, so (60, 200) is clicked at (120, 400). Two
    // clicks 80 ms apart make a double click.
    ASSERT_EQ(xdotool({"search", "--name", "Disc Setup|disc image", "mousemove", "--window", "%1", std::to_string(2 * x),
                       std::to_string(2 * y), "click", "--repeat", std::to_string(clicks), "--delay", "80", "1"}),
              0);
  }
  // The n-th shot once it is written; none after `timeout`.
  std::optional<test_support::PngPicture> shot(int n, std::chrono::milliseconds timeout = 60s) const {
    char name[32];
    std::snprintf(name, sizeof name, "setup_%03d.png", n);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);  // a shot seen is written whole
      if (auto png = test_support::read_png(shots() / name)) return png;
    }
    // An empty result means the time ran out; callers assert on it, and several then print what
    // the child has written so far.
    return std::nullopt;
  }
  void wait_for_window(const char* title) const {
    const test_support::XWindow window = test_support::wait_for_x_window(server_.display(), title, 60s);
    ASSERT_NE(window.id, 0u) << "no window " << title;
  }

  // The screen shows the shot doubled wherever the window lies (found by the accent rows
  // under the header, picture rows 25 and 251): read back until it agrees, as the backdrop's
  // specks move every frame and all but a few hundred pixels must.
  void expect_screen_shows(const test_support::PngPicture& png) const {
    const std::vector<std::uint32_t> frame = frame_of(png);
    std::size_t best = 0;
    std::string where;
    // The window has 960 x 544 = 522240 pixels, of which 517017 must agree. Reading stops at the
    // first attempt that reaches this, or after 40 attempts with at least 50 ms between them.
    for (int attempt = 0; attempt < 40 && best < 960u * 544u * 99 / 100; ++attempt) {
      std::this_thread::sleep_for(50ms);
      const test_support::ScreenPixels screen = server_.screen();
      int left = -1;
      int top = -1;
      // Picture row 25 starts at window row 50, so a smaller y would put the window's top above
      // the screen; the upper bound keeps all 544 rows on it.
      for (int y = 50; y + 494 < screen.height && left < 0; ++y) {
        for (int x = 0; x + 960 <= screen.width; ++x) {
          // Both ends of the upper accent row and the left end of the lower one must have the
          // accent colour. The lower row is (251 - 25) * 2 = 452 screen rows further down.
          if (screen.at(x, y) != 0x48E4FFu || screen.at(x + 959, y) != 0x48E4FFu ||
              screen.at(x, y + 452) != 0x48E4FFu) {
            continue;
          }
          left = x;
          top = y - 50;
          break;
        }
      }
      // No window found yet: the attempt is used up and the best count stays as it was.
      if (left < 0) continue;
      std::size_t same = 0;
      int low_x = 960, low_y = 544, high_x = -1, high_y = -1;
      for (int y = 0; y < 544; ++y) {
        for (int x = 0; x < 960; ++x) {
          // Halving both coordinates maps each block of 2 x 2 screen pixels to one shot pixel:
          // window pixel (941, 481) is compared with picture pixel (470, 240).
          if (screen.at(left + x, top + y) == frame[(y / 2) * 480 + x / 2]) {
            ++same;
          } else if (y >= 80 && y < 450) {
            // Grows a box around the differing pixels of picture rows 40 to 224, for the failure
            // message alone; differences outside these rows still lower the count.
            low_x = std::min(low_x, x), low_y = std::min(low_y, y), high_x = std::max(high_x, x), high_y = std::max(high_y, y);
          }
        }
      }
      // Has to come before best is raised, or the comparison could never be true; this way the box
      // belongs to the best attempt.
      if (same > best) where = std::to_string(low_x) + "," + std::to_string(low_y) + " to " + std::to_string(high_x) + "," + std::to_string(high_y);
      best = std::max(best, same);
    }
    EXPECT_GE(best, 960u * 544u * 99 / 100) << where;
  }

  // Shift held on the server for as long as the returned child lives (a key pressed through
  // the test extension comes up when its client goes).
  std::unique_ptr<RunningChild> hold_shift() const {
    // The caller keeps the pointer for as long as Shift is needed. After 60 seconds the chain lets
    // the key go by itself, so the start under test must have read it by then.
    return std::make_unique<RunningChild>(
        std::vector<std::string>{"/usr/bin/xdotool", "keydown", "shift", "sleep", "60", "keyup", "shift"},
        test_support::ChildEnvironment{{"DISPLAY", server_.display()}});
  }

  static test_support::ChildEnvironment with(test_support::ChildEnvironment env, const std::string& name,
                                             const std::string& value) {
    // The environment is a list of pairs, so the old entry is removed first; otherwise the name
    // would stand in it twice, with two values.
    std::erase_if(env, [&](const auto& entry) { return entry.first == name; });
    env.emplace_back(name, value);
    return env;
  }

  // Both members outlive the children a test starts as locals, since the fixture is destroyed
  // after the test body has returned.
  test_support::XvfbServer server_;
  test_support::TempDir dir_;
};

// The image is not on the command line, so the path saved by the pick is what lets the second
// start do without the screen. Shot 0 is the opening screen, shot 1 the one after the pick.
TEST_F(SetupStart, KeysBrowseIntoTheFolderPickTheImageLaunchAndTheNextStartRunsFromIt) {
  ASSERT_TRUE(server_.running());
  RunningChild child({program().string(), eboot().string()}, environment(), unset());
  wait_for_window(kSetupTitle);
  // The first shot: no image, the executable ready, Browse focused.
  const auto first = shot(0);
  ASSERT_TRUE(first) << child.wait(1s).out;
  const auto golden = test_support::read_png(fs::path(TALVOK_SETUP_GOLDENS) / "setup_first_frame.png");
  ASSERT_TRUE(golden);
  // Compared byte for byte, so an intended change to the opening screen needs a new golden; only
  // the screen read back from the server is allowed a difference.
  EXPECT_EQ(first->pixels, golden->pixels) << "the first shot differs from the golden setup_first_frame.png";
  expect_screen_shows(*first);

  tap("Return");  // Browse for ISO...
  wait_for_window("Select your Talvok: Quorrin 7 disc image (QXRV-52804)");
  tap("Return");  // into discs
  // The chooser keeps its title when it enters a folder, so there is no window to wait for, only a
  // fixed time.
  std::this_thread::sleep_for(300ms);
  tap("Return");  // talvok.iso
  const auto picked = shot(1);
  ASSERT_TRUE(picked);
  const std::vector<std::uint32_t> frame = frame_of(*picked);
  test_support::expect_setup_probes(frame, 1, true, true);  // on Launch, the pick's notice
  expect_screen_shows(*picked);
  // The disc's character picture in its place: the fixture's pixel (110, 168) at (470, 240).
  const std::vector<std::uint8_t> tim2 = test_support::setup_character_tim2();
  MenuPicture character;
  ASSERT_TRUE(decode_tim2(tim2.data(), tim2.size(), character));
  // The character picture is 150 wide, so the fixture's pixel is at 168 * 150 + 110 = 25310; the
  // mask drops the byte above the colour.
  EXPECT_EQ(frame[240 * 480 + 470], character.pixels[168 * 150 + 110] & 0xFFFFFF);
  // Left of the panel the backdrop alone: the disc's background in the duotone, veiled.
  const std::vector<std::uint8_t> background_tim2 = test_support::setup_background_tim2();
  MenuPicture background;
  ASSERT_TRUE(decode_tim2(background_tim2.data(), background_tim2.size(), background));
  Canvas backdrop;
  // One pixel is enough, as only this one is compared. It goes through the duotone first and the
  // veil second; the gradient gets the whole picture's rectangle so that its colour at row 200 is
  // the screen's.
  backdrop.pixels[200 * 480 + 5] = background.pixels[200 * 480 + 5];
  setup_duotone(backdrop);
  canvas_gradient_rect(backdrop, 0, 0, 480, 272, 0x901A0E24, 0x802D1228);
  EXPECT_EQ(frame[200 * 480 + 5], backdrop.pixels[200 * 480 + 5] & 0xFFFFFF);
  tap("Return");  // Launch Game

  const ChildResult result = child.wait(120s);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[setup] disc setup screen: image none (state 0), EBOOT state 1\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("[setup] the disc's pictures: background 480x272, character 150x210, panels 190x200\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("[setup] chosen talvok.iso: state 1\n"), std::string::npos);
  EXPECT_NE(result.out.find("[setup] launching the game\n"), std::string::npos);
  EXPECT_NE(result.out.find("TalvokNative PSP bootstrap\n"), std::string::npos);
  EXPECT_NE(result.out.find("Runtime stopped: "), std::string::npos);
  // The path is saved relative to the program's folder; the next start prints it in full again.
  EXPECT_NE(test_support::read_file(settings()).find("iso_path=home/discs/talvok.iso"), std::string::npos);

  // The next start, without a window, runs from the remembered image.
  const ChildResult next = test_support::run_child({program().string(), eboot().string()},
                                                   {{"TALVOK_WINDOW", "0"}, {"TALVOK_AUDIO", "0"},
                                                    {"TALVOK_MAX_DISPATCHES", "2000"}},
                                                   unset());
  EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
  EXPECT_EQ(next.out.find("[setup] disc setup screen"), std::string::npos);
  EXPECT_NE(next.out.find("Disc image: " + image().string()), std::string::npos) << next.out;
}

TEST_F(SetupStart, TheMouseAloneBrowsesPicksAndLaunches) {
  ASSERT_TRUE(server_.running());
  RunningChild child({program().string(), eboot().string()}, environment(), unset());
  wait_for_window(kSetupTitle);
  ASSERT_TRUE(shot(0)) << child.wait(1s).out;
  click(60, 200, 1);  // Browse for ISO...
  wait_for_window("Select your Talvok: Quorrin 7 disc image (QXRV-52804)");
  std::this_thread::sleep_for(200ms);
  click(100, 48 + 13 + 6, 2);  // a double click on "discs"
  // Keeps the two pairs of clicks apart and gives the folder's list time to appear; talvok.iso
  // then lies at the same point as discs did.
  std::this_thread::sleep_for(400ms);
  click(100, 48 + 13 + 6, 2);  // and on talvok.iso
  const auto picked = shot(1);
  ASSERT_TRUE(picked);
  test_support::expect_setup_probes(frame_of(*picked), 1, true, true);
  expect_screen_shows(*picked);
  click(160, 200, 1);  // Launch Game
  const ChildResult result = child.wait(120s);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[setup] chosen talvok.iso: state 1\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("[setup] launching the game\n"), std::string::npos);
  EXPECT_NE(result.out.find("Runtime stopped: "), std::string::npos);
  EXPECT_NE(test_support::read_file(settings()).find("iso_path=home/discs/talvok.iso"), std::string::npos);
}

TEST_F(SetupStart, ShiftHeldOpensTheScreenOnLaunchOrEndsWithoutAWindow) {
  ASSERT_TRUE(server_.running());
  std::unique_ptr<RunningChild> shift = hold_shift();
  std::this_thread::sleep_for(300ms);
  // Executable and image are both given, so it is the held Shift that asks for the screen.
  const std::vector<std::string> both = {program().string(), eboot().string(), TALVOK_TEST_DISC_PATH};
  const ChildResult refused = test_support::run_child(both, with(environment(), "TALVOK_WINDOW", "0"), unset(), "", 60s);
  EXPECT_EQ(refused.exit_code, 1) << refused.out << refused.err;
  EXPECT_NE(refused.err.find("The setup screen needs the window (TALVOK_WINDOW=0 is set)."), std::string::npos)
      << refused.err;

  RunningChild child(both, environment(), unset());
  wait_for_window(kSetupTitle);
  const auto first = shot(0);
  // Shift is let go only after the first shot, when the start has already seen it, and before the
  // tap, so that Return arrives without it.
  shift.reset();
  ASSERT_TRUE(first) << child.wait(1s).out;
  // Launch has the focus as after a pick, but there is no notice, since the image came from the
  // command line.
  test_support::expect_setup_probes(frame_of(*first), 1, true, false);
  tap("Return");
  const ChildResult result = child.wait(120s);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[setup] the disc's menu pictures were not read: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("[setup] launching the game\n"), std::string::npos);
  EXPECT_NE(result.out.find("Runtime stopped: "), std::string::npos);
}

TEST_F(SetupStart, ClosingTheWindowEndsTheStartNormally) {
  ASSERT_TRUE(server_.running());
  RunningChild child({program().string(), eboot().string()}, environment(), unset());
  wait_for_window(kSetupTitle);
  ASSERT_TRUE(shot(0));
  EXPECT_TRUE(test_support::close_x_window(server_.display(), kSetupTitle));
  const ChildResult result = child.wait(60s);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("[setup] window closed\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("TalvokNative: the setup screen was closed without starting the game\n"), std::string::npos);
  EXPECT_EQ(result.out.find("Runtime stopped: "), std::string::npos);
}

TEST_F(SetupStart, FullScreenFromTheSettingsIsKeptByTheGame) {
  ASSERT_TRUE(server_.running());
  dir_.write_file("talvok-settings.cfg", "fullscreen=1\n");
  // --setup-iso asks for the screen although an image is given, without Shift being held.
  RunningChild child({program().string(), eboot().string(), TALVOK_TEST_DISC_PATH, "--setup-iso"}, environment(), unset());
  const test_support::XWindow window = test_support::wait_for_x_window(server_.display(), kSetupTitle, 60s);
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(shot(0)) << child.wait(1s).out;
  // The window is looked up again after the first shot, because the size it had when it first
  // appeared need not be the final one.
  const test_support::XWindow full = test_support::wait_for_x_window(server_.display(), kSetupTitle, 5s);
  EXPECT_EQ(full.width, 1920);
  EXPECT_EQ(full.height, 1080);
  tap("Return");
  const ChildResult result = child.wait(120s);
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  const std::string& out = result.out;
  const std::size_t on = out.find("[host] fullscreen on");
  EXPECT_NE(on, std::string::npos) << out;
  // Searches on from just past the first match, so any second line starting "[host] fullscreen"
  // fails, whether it says on or off.
  EXPECT_EQ(out.find("[host] fullscreen", on + 1), std::string::npos) << "switched again: " << out;
  EXPECT_NE(out.find("fullscreen on at exit"), std::string::npos);
}

TEST_F(SetupStart, AnExecutableCopiedInIsSeenWithinAboutASecond) {
  ASSERT_TRUE(server_.running());
  // Removed before the start and copied back after shot 0, so that the first shot is of the screen
  // without an executable.
  fs::remove(eboot());
  test_support::ChildEnvironment env = environment();
  env.push_back({"TALVOK_ISO", image().string()});
  RunningChild child({program().string()}, env, {"TALVOK_SETTINGS_FILE", "WAYLAND_DISPLAY", "TALVOK_FONT_DIR"});
  wait_for_window(kSetupTitle);
  ASSERT_TRUE(shot(0)) << child.wait(1s).out;
  fs::copy_file(TALVOK_EBOOT_PATH, eboot());
  // Timed from the end of the copy. The shot may take 10 seconds to appear, but more than 3 fails
  // below, which tells a late reaction from none.
  const auto start = std::chrono::steady_clock::now();
  const auto seen = shot(1, 10s);  // the executable's state changes the screen
  ASSERT_TRUE(seen);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_TRUE(test_support::close_x_window(server_.display(), kSetupTitle));
  // The log is read only once the child has ended, so its last lines are there.
  child.wait(60s);
  // Started with no argument and no terminal: the output is in the log beside the program.
  const std::string log = test_support::read_file(dir_.path() / "TalvokNative.log");
  EXPECT_NE(log.find("[setup] disc setup screen: image talvok.iso (state 1), EBOOT state 0\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("[setup] EBOOT state 1\n"), std::string::npos);
}

TEST_F(SetupStart, APickThatIsNoDiscLeavesTheSettingsAsTheyWere) {
  ASSERT_TRUE(server_.running());
  dir_.write_file("talvok-settings.cfg", "iso_path=gone.iso\n");
  dir_.write_file("home/notes.iso", "not a disc image at all");
  test_support::ChildEnvironment env = environment();
  // These two variables make the pick inside the program, so the test sends no keys and waits for
  // no chooser.
  env.push_back({"TALVOK_DEV_SETUP_PICK", (dir_.path() / "home" / "notes.iso").string()});
  env.push_back({"TALVOK_DEV_SETUP_KEYS", "X"});
  RunningChild child({program().string(), eboot().string()}, env, unset());
  wait_for_window(kSetupTitle);
  const auto refused = shot(1);
  ASSERT_TRUE(refused) << child.wait(1s).out;
  // The focus is on Browse (0) rather than Launch (1) after the refusal, and the notice is shown.
  test_support::expect_setup_probes(frame_of(*refused), 0, true, true);
  EXPECT_TRUE(test_support::close_x_window(server_.display(), kSetupTitle));
  const ChildResult result = child.wait(60s);
  EXPECT_NE(result.out.find("[setup] chosen notes.iso: state 3 ("), std::string::npos) << result.out;
  // The whole file is compared, so neither a replaced path nor an added line would pass.
  EXPECT_EQ(test_support::read_file(settings()), "iso_path=gone.iso\n");
}

}  // namespace
}  // namespace talvok
