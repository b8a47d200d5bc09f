/*
 * Checks the still pictures the host writes as PNG files: which frames of a present range are due,
 * how the files are named, and what the pixels hold. The first two tests call the parser and the
 * frame rule directly. The others open a host through the fixture, feed it a generated picture and
 * compare the file or buffer with what the window or the filters gave. The frame number and the
 * menu counter live in the shared host state, so tests set them there before the call that reads
 * them.
 */
#include "talvok/host/host_shots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kelprun/runtime.h"
#include "support/png_reader.h"
#include "window_host_test.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/host/picture_filters.h"
#include "talvok/input/connect_host_input.h"
#include "talvok/platform/recording_host_window.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// Splitting from the end lets the folder hold colons itself: "C:\shots:100:110:5" has four, and
// the one after the drive letter stays in the folder.
TEST(PresentShots, TheValueSplitsAtItsLastThreeColons) {
  struct Case {
    const char* text;
    bool on;
    const char* folder;
    kelprun::i64 first, last, every;
  };
  // A range that runs backwards, as 3 to 1, still parses, and so does a missing folder name; only
  // a text with too few colons is refused here.
  const Case cases[] = {
      {"C:\\shots:100:110:5", true, "C:\\shots", 100, 110, 5},
      {"/tmp/a:b/shots:7:9:0", true, "/tmp/a:b/shots", 7, 9, 1},  // every below 1 counts as 1
      {"shots:3:1:-4", true, "shots", 3, 1, 1},
      {":0:0:1", true, "", 0, 0, 1},
      {"shots:100:110", false, "", 0, 0, 0},
      {"shots", false, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::ostringstream log;
    const std::optional<PresentShots> shots = parse_present_shots(c.text, log);
    ASSERT_EQ(shots.has_value(), c.on) << c.text;
    // A refused value is quoted whole in the log, and there is no result to look into, so the
    // field checks are skipped.
    if (!c.on) {
      EXPECT_EQ(log.str(), std::string("[host] TALVOK_PRESENT_SHOTS=") + c.text +
                               " is not folder:first:last:every; no present shots\n");
      continue;
    }
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(shots->folder, c.folder);
    EXPECT_EQ(shots->first, c.first);
    EXPECT_EQ(shots->last, c.last);
    EXPECT_EQ(shots->every, c.every) << c.text;
  }
  std::ostringstream log;
  EXPECT_FALSE(parse_present_shots("", log));
  EXPECT_EQ(log.str(), "");
}

TEST(PresentShots, DueFromFirstToLastEveryNthFrame) {
  const PresentShots shots{"d", 100, 110, 5};
  std::vector<kelprun::u64> due;
  for (kelprun::u64 f = 0; f < 200; ++f) {
    if (present_shot_due(shots, f)) due.push_back(f);
  }
  // Both ends count: 100, 100 + 5 and 100 + 10 are due, while 115 lies past the last frame.
  EXPECT_EQ(due, (std::vector<kelprun::u64>{100, 105, 110}));
  // The bounds are signed, and the largest u64 would become -1 as an i64. It must not be taken for
  // a due frame.
  EXPECT_FALSE(present_shot_due(shots, ~0ull));
  // The first flag wins when both are set; without it the second picks between enhanced and
  // classic.
  EXPECT_STREQ(present_shot_prefix(true, true), "vsqk_");
  EXPECT_STREQ(present_shot_prefix(false, true), "enhanced_");
  EXPECT_STREQ(present_shot_prefix(false, false), "classic_");
}

class HostShots : public WindowHostTest {
 protected:
  // A picture with a different colour in every pixel.
  static std::vector<u32> pattern(int width, int height) {
    std::vector<u32> pixels(static_cast<std::size_t>(width) * height);
    // The multiplier is odd, so indexes below 2^24 keep distinct low 24 bits. The mask clears the
    // top byte, which an RGB file could not carry: pixel 1 is 0x3779B1.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u32>(i * 2654435761u) & 0xFFFFFF;
    return pixels;
  }

  // Packs the file's RGB bytes back into 0xRRGGBB words for comparing with a source picture. An
  // unreadable file records a failure and gives an empty vector; ASSERT cannot be used in a
  // function that returns a value.
  static std::vector<u32> read_back(const std::filesystem::path& path) {
    std::string error;
    const std::optional<test_support::PngPicture> png = test_support::read_png(path, &error);
    EXPECT_TRUE(png) << path << ": " << error;
    if (!png) return {};
    EXPECT_EQ(png->channels, 3);
    std::vector<u32> pixels(png->pixels.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Bytes 0x37, 0x79, 0xB1 become 0x3779B1. Widening to u32 comes before the shift.
      pixels[i] = (u32{png->pixels[3 * i]} << 16) | (u32{png->pixels[3 * i + 1]} << 8) | png->pixels[3 * i + 2];
    }
    return pixels;
  }

};

TEST_F(HostShots, PresentShotsHoldThePresentedPictureOfTheirFrames) {
  for (bool graphics : {false, true}) {
    settings_.live.graphics = graphics;
    HostWindowEnvironment environment;
    // The folder and its parent do not exist: the start makes them.
    environment.present_shots = (dir_.path() / "shots" / "deep").string() + ":100:110:5";
    open(environment);
    EXPECT_EQ(log_.str(), "");
    const std::vector<u32> picture = pattern(48, 27);
    // Two frames on either side of the range are presented too, so a shot taken too early or too
    // late would show up in the list of names.
    for (kelprun::u64 f = 98; f <= 112; ++f) {
      host_state().gpu_frame = f;
      present_picture(picture.data(), 48, 27);
    }
    const std::string prefix = graphics ? "enhanced_" : "classic_";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "shots" / "deep")) {
      // Both passes write into the same folder, so the second one still finds the classic files of
      // the first and must pick by prefix.
      if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. The numbers all have three digits, so sorting by name also
    // sorts by frame.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{prefix + "100.png", prefix + "105.png", prefix + "110.png"}));
    // The shot is what the window showed: the filtered picture with graphics on.
    const std::vector<u32>& shown = window_->presents().back().pixels;
    // The last present is frame 112, not 110; they can be compared because every frame gets the
    // same source picture.
    EXPECT_EQ(read_back(dir_.path() / "shots" / "deep" / (prefix + "110.png")), shown);
    // With graphics on the picture must differ from its source, or the comparison above could not
    // tell filtered from unfiltered.
    EXPECT_EQ(shown == picture, !graphics);
  }
}

TEST_F(HostShots, MenuShotsAreNumberedInTheMenuShotFolder) {
  HostWindowEnvironment environment;
  environment.menu_shot_dir = (dir_.path() / "menu").string();
  open(environment);
  const std::vector<u32> picture = pattern(480, 272);
  write_menu_shot(picture.data(), 480, 272);
  write_menu_shot(picture.data(), 480, 272);
  // Moving the counter by hand shows that three digits are a minimum width: 0 gives 000, while
  // 1000 keeps all four. It also means that number 2 is not used.
  host_state().menu_shots = 1000;
  write_menu_shot(picture.data(), 480, 272);
  for (const char* name : {"menu_000.png", "menu_001.png", "menu_1000.png"}) {
    EXPECT_EQ(read_back(dir_.path() / "menu" / name), picture) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "menu" / "menu_002.png"));
}

// A shot folder that cannot be made at the start, or that a write cannot reach later: one line
// with the path and the reason, however many shots fail, and the shots and the presents go on.
TEST_F(HostShots, AShotFolderThatCannotBeMadeOrWrittenIsSaidOnceAndTheShotsGoOn) {
  struct Case {
    const char* name;
    bool menu;            // menu shots, else present shots
    bool broken_at_start;  // the folder cannot be made, else it is replaced by a file after the start
  };
  const Case cases[] = {{"present shots, folder under a file", false, true},
                        {"present shots, folder gone after the start", false, false},
                        {"menu shots, folder under a file", true, true},
                        {"menu shots, folder gone after the start", true, false}};
  const std::vector<u32> picture = pattern(480, 272);
  // With graphics off the files hold the source picture unchanged and present shots are named
  // classic_.
  settings_.live.graphics = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    // A folder below a plain file cannot be made, which breaks the start. Otherwise the start has
    // to create both "made" and "shots".
    const std::filesystem::path parent = c.broken_at_start ? dir.write_file("plain", "x") : dir.path() / "made";
    const std::filesystem::path folder = parent / "shots";
    HostWindowEnvironment environment;
    if (c.menu) {
      environment.menu_shot_dir = folder.string();
    } else {
      environment.present_shots = folder.string() + ":1:4:1";
    }
    log_.str("");
    open(environment);
    std::string expected;
    if (c.broken_at_start) {
      // A failed start names the folder; a failed write, in the other branch, names the file it
      // was writing.
      expected = "[host] could not create " + folder.string() + ": Not a directory\n";
      EXPECT_EQ(log_.str(), expected);
    } else {
      ASSERT_TRUE(std::filesystem::is_directory(folder));
      std::filesystem::remove_all(parent);
      // A file in the parent's place gives the later writes the same "Not a directory" reason. The
      // temporary stream closes at the end of this statement.
      std::ofstream(parent) << "x";
      const std::string first = c.menu ? "menu_000.png" : "classic_1.png";
      expected = "[host] could not create " + (folder / first).string() + ": Not a directory\n";
    }
    const std::size_t presents = window_->presents().size();
    for (kelprun::u64 f = 1; f <= 3; ++f) {
      host_state().gpu_frame = f;
      if (c.menu) {
        write_menu_shot(picture.data(), 480, 272);
      } else {
        present_picture(picture.data(), 480, 272);
      }
    }
    // Three shots have failed by now. If the start already reported the folder, they add nothing;
    // otherwise only the first adds its line.
    EXPECT_EQ(log_.str(), expected);
    // Menu shots are written without a present, so only the other cases add three.
    EXPECT_EQ(window_->presents().size(), presents + (c.menu ? 0 : 3));
    // Once the folder can be reached again the next shot is written.
    std::filesystem::remove_all(parent);
    std::filesystem::create_directories(folder);
    host_state().gpu_frame = 4;
    if (c.menu) {
      write_menu_shot(picture.data(), 480, 272);
    } else {
      present_picture(picture.data(), 480, 272);
    }
    // Failed menu shots use up their numbers: 0, 1 and 2 are gone, so the fourth is menu_003.
    // Present shots are named by frame, and 4 is the last one due in 1:4:1.
    EXPECT_EQ(read_back(folder / (c.menu ? "menu_003.png" : "classic_4.png")), picture);
    EXPECT_EQ(log_.str(), expected);
  }
}

TEST_F(HostShots, ScreenshotsGoThroughTheFiltersUnlessKeptRaw) {
  const int w = 9;
  const int h = 5;
  const std::vector<u32> picture = pattern(w, h);
  const std::vector<u8> rgb = xrgb_to_rgb(picture);
  std::vector<u32> expected(picture.size());
  settings_.live.graphics = true;
  picture_filters(picture.data(), expected.data(), w, h, settings_.live, false, 0);
  const std::vector<u8> expected_rgb = xrgb_to_rgb(expected);
  // If the filters left this picture alone, the checks below would pass without proving anything.
  ASSERT_NE(expected_rgb, rgb);

  open({});
  std::vector<u8> shot = rgb;
  // The buffer is filtered in place, and true means it was changed.
  EXPECT_TRUE(screenshot_picture(shot, w, h));
  EXPECT_EQ(shot, expected_rgb);

  struct Refused {
    const char* why;
    bool raw;
    bool graphics;
    int width;
    std::size_t bytes;
  };
  const Refused cases[] = {
      {"TALVOK_SHOT_RAW=1", true, true, w, rgb.size()},
      {"graphics off", false, false, w, rgb.size()},
      {"no width", false, true, 0, rgb.size()},
      {"too few bytes", false, true, w, rgb.size() - 1},
  };
  for (const Refused& c : cases) {
    HostWindowEnvironment environment;
    if (c.raw) environment.shot_raw = "1";
    settings_.live.graphics = c.graphics;
    open(environment);
    // The short case passes 134 of the 135 bytes that 9 x 5 pixels need. The comparison below runs
    // over this shorter copy, so it stays inside rgb.
    std::vector<u8> untouched(rgb.begin(), rgb.begin() + static_cast<std::ptrdiff_t>(c.bytes));
    EXPECT_FALSE(screenshot_picture(untouched, c.width, h)) << c.why;
    EXPECT_TRUE(std::equal(untouched.begin(), untouched.end(), rgb.begin())) << c.why;
  }
}

}  // namespace
}  // namespace talvok
