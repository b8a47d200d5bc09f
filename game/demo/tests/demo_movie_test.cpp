// The short movie the test disc plays at power-on, before the title: the title's script plays
// movie 1 ("1000.pmf") through the game's movie player. Left alone, all its pictures reach the
// screen (one of them against its golden), its sound track's rush reaches the capture, the
// screen is black from its end until the title follows; START while it plays skips the rest, and that press does not
// also leave the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo_child.h"
#include "demo_pictures.h"
#include "demo_screens.h"
#include "mpeg_report.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "talvok_guest_addresses.h"

namespace {

namespace fs = std::filesystem;

// The movie: 36 pictures and 26 sound units. Without it the title showed from frame 21, after
// the boot's 20 frames; the movie's pictures come after those.
constexpr long kPictures = 36, kSoundUnits = 26;
constexpr long kBootFrames = 20;
// Frame 40 shows the ring of light wide open and the light bar sweeping across; at 135 the
// title shows PRESS START, whether it came after the whole movie (from frame 69) or after the
// skip below (from frame 42).
constexpr int kMovieFrame = 40, kTitleFrame = 135;
constexpr const char* kMovieDispatches = "110000";
// The frames before the title's word is stored that show nothing.
constexpr long kBlackBeforeTheTitle = 3;
using demo_screens::kModeMenu;
using demo_screens::kTitle;
// The movie's sound track: quiet but for a rush in its first half second; the capture's first
// 1.2 s come before the title's music.
constexpr std::size_t kBeforeTheMusic = 44100 * 12 / 10;
constexpr int kRushLeast = 500, kRushMost = 8000;

struct MovieRun {
  test_support::ChildResult child;
  fs::path shots;
  std::vector<std::pair<unsigned, long>> screens;  // each word the title's script stored, and its frame
  std::string wav;
};

MovieRun play_movie(const fs::path& dir, const std::string& input) {
  char watched[16];
  std::snprintf(watched, sizeof watched, "%X", TALVOK_GUEST_GAME_STATE);
  MovieRun run;
  run.shots = dir / "shots";
  const fs::path wav = dir / "capture.wav";
  test_support::ChildEnvironment extra = {
      {"TALVOK_DEV_WATCH", watched},
      {"TALVOK_AUDIO_WAV", wav.string()},
      {"TALVOK_SCREENSHOT_DIR", run.shots.string()},
      {"TALVOK_SCREENSHOT_FRAMES", std::to_string(kMovieFrame) + ":" + std::to_string(kTitleFrame) + ":1"}};
  if (!input.empty()) extra.emplace_back("TALVOK_INPUT_SCRIPT", input);
  run.child = demo_child::run(dir, kMovieDispatches, extra);
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "[watch] %X: ", TALVOK_GUEST_GAME_STATE);
  for (const std::string& line : demo_child::lines_of(run.child.out)) {
    unsigned from = 0, to = 0;
    const std::size_t frame = line.rfind(", frame ");
    if (line.starts_with(prefix) && frame != std::string::npos &&
        std::sscanf(line.c_str() + std::strlen(prefix), "%X -> %X", &from, &to) == 2) {
      run.screens.emplace_back(to, std::stol(line.substr(frame + 8)));
    }
  }
  run.wav = demo_child::read_text(wav);
  return run;
}

void expect_clean(const MovieRun& run) {
  EXPECT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_TRUE(demo_child::has(run.child.out, "[io] open \"disc0:/PSP_GAME/USRDIR/data/str/movie/1000.pmf\""))
      << run.child.out;
  EXPECT_FALSE(demo_child::has(run.child.out, "[game] ")) << run.child.out;
  EXPECT_FALSE(demo_child::has(run.child.out, "did not start")) << run.child.out;
}

// The frame the title's word was first stored at, if it was.
std::optional<long> title_frame(const MovieRun& run) {
  for (const auto& [word, frame] : run.screens) {
    if (word == kTitle) return frame;
  }
  return std::nullopt;
}

// Whether every pixel of a dump is black.
bool black(const fs::path& dump) {
  const auto picture = test_support::read_png_rgba(dump);
  if (!picture) return false;
  for (std::size_t i = 0; i < picture->pixels.size(); i += 4) {
    if (picture->pixels[i] != 0 || picture->pixels[i + 1] != 0 || picture->pixels[i + 2] != 0) return false;
  }
  return true;
}

// The loudest sample of the capture's first `frames` stereo frames (16-bit data behind a
// 44-byte header).
int loudest(const std::string& wav, std::size_t frames) {
  int most = 0;
  for (std::size_t at = 44; at + 1 < wav.size() && at < 44 + frames * 4; at += 2) {
    int16_t sample = 0;
    std::memcpy(&sample, wav.data() + at, 2);
    most = std::max(most, std::abs(static_cast<int>(sample)));
  }
  return most;
}

TEST(DemoMovie, PlaysWholeBeforeTheTitleItsPicturesAndSoundReachingTheScreenAndTheCapture) {
  test_support::TempDir dir;
  const MovieRun run = play_movie(dir.path(), "");
  expect_clean(run);
  EXPECT_EQ(movie_test::mpeg_count(run.child.out, "pictures"), kPictures) << run.child.out;
  EXPECT_EQ(movie_test::mpeg_count(run.child.out, "audio units"), kSoundUnits) << run.child.out;
  EXPECT_EQ(movie_test::mpeg_count(run.child.out, "calls refused"), 0) << run.child.out;
  const std::optional<long> title = title_frame(run);
  ASSERT_TRUE(title) << run.child.out;
  EXPECT_GE(*title, kBootFrames + kPictures) << "the title only after the movie's last picture";
  EXPECT_LT(*title, kMovieFrame + kPictures) << "and soon after it";
  // Between the movie's last picture and the title the screen stays black: what the movie left
  // in the game's buffers is not shown as the game's colours.
  for (long frame = *title - kBlackBeforeTheTitle; frame <= *title; ++frame) {
    EXPECT_TRUE(black(run.shots / demo_pictures::dump_name(static_cast<int>(frame)))) << "frame " << frame;
  }
  for (const auto& [frame, golden] : {std::pair{kMovieFrame, "movie.png"}, std::pair{kTitleFrame, "title.png"}}) {
    SCOPED_TRACE(golden);
    EXPECT_EQ(demo_pictures::golden_difference(run.shots / demo_pictures::dump_name(frame), DEMO_GOLDENS, golden), "");
  }
  const int rush = loudest(run.wav, kBeforeTheMusic);
  EXPECT_GE(rush, kRushLeast) << "the movie's sound track is heard";
  EXPECT_LE(rush, kRushMost) << "and stays quiet";
}

// START at 900 ms, a third of the way into the movie.
TEST(DemoMovie, StartWhileItPlaysSkipsToTheTitleAndLeavesTheTitleUp) {
  test_support::TempDir whole_dir, skipped_dir;
  const MovieRun whole = play_movie(whole_dir.path(), "");
  const MovieRun skipped = play_movie(skipped_dir.path(), "900-1000:START");
  expect_clean(skipped);
  const long shown = movie_test::mpeg_count(skipped.child.out, "pictures");
  EXPECT_GT(shown, 0) << skipped.child.out;
  EXPECT_LT(shown, kPictures / 2) << skipped.child.out;
  const std::optional<long> early = title_frame(skipped), late = title_frame(whole);
  ASSERT_TRUE(early && late);
  EXPECT_LT(*early + kPictures / 2, *late) << "the title came sooner";
  for (const auto& [word, frame] : skipped.screens) EXPECT_NE(word, kModeMenu) << "at frame " << frame;
  EXPECT_EQ(demo_pictures::difference(skipped.shots / demo_pictures::dump_name(kTitleFrame),
                                      fs::path(DEMO_GOLDENS) / "title.png"),
            "");
}

}  // namespace
