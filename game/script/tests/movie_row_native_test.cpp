// Row 61/14 run by TalvokNative as a child (guest/movie_row_native.cpp) on test-made discs: with
// a movie the test's movie writer made, every picture of it passes the MPEG calls and the words
// behind the row run once it has ended; without one the row goes on at once. Either way the
// sound player and its packs are back and the movie's heap blocks given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mpeg_report.h"
#include "real_frames.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/movie_writer/movie_writer.h"

namespace {

namespace fs = std::filesystem;
using kelprun::i64;
using kelprun::u8;

constexpr int kWidth = 480, kHeight = 272;
// Timestamps count up from kStart in these steps: the fifth picture stands at 90000 + 4 * 3003 =
// 102012 and the eighth sound unit at 90000 + 7 * 4179 = 119253, so the sound runs on past the
// last picture.
constexpr i64 kPictureStep = 3003, kAudioStep = 4179, kStart = 90000;
constexpr std::size_t kPictures = 5, kSoundUnits = 8, kFrameBytes = 376;
constexpr const char* kMovieFile = "PSP_GAME/USRDIR/data/str/movie/3000.pmf";

// Five flat pictures of their own grey and eight sound units.
std::vector<u8> movie() {
  talvok::test::MovieContent content;
  for (std::size_t n = 0; n < kPictures; ++n) {
    talvok::test::MoviePicture p;
    // Luma is 40, 70, 100, 130 and 160 for the five pictures; a seventh would still fit a byte at
    // 220, but n = 8 would give 280 and wrap.
    p.y.assign(kWidth * kHeight, static_cast<u8>(40 + 30 * n));
    // Chroma planes are halved both ways, 240 * 136 = 32640 bytes each, and 128 is the neutral
    // value that leaves the picture grey.
    p.cb.assign(kWidth / 2 * kHeight / 2, 128);
    p.cr.assign(kWidth / 2 * kHeight / 2, 128);
    content.pictures.push_back(p);
    content.picture_pts.push_back(kStart + kPictureStep * static_cast<i64>(n));
  }
  const auto frames = talvok::test::atrac3plus_frames(kSoundUnits, kFrameBytes, 2, 5);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    content.audio.push_back({frames[k], kStart + kAudioStep * static_cast<i64>(k)});
  }
  return talvok::test::write_movie(content);
}

struct RowRun {
  test_support::ChildResult child;
  // 99 is a value the test expects of none of these fields, so a number that was never read from
  // the report cannot pass for a result.
  int before = 99, after = 99, heap = 99, sndp = 99;
  unsigned packs = 99;
  bool printed = false;
  std::string all;
};

// A null `file` builds the same disc without the movie; the child's settings file also lies in
// `dir`, so each run needs a directory of its own.
RowRun run_row(const fs::path& dir, const std::vector<u8>* file) {
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  if (file != nullptr) spec.extra_files.emplace_back(kMovieFile, std::string(file->begin(), file->end()));
  const fs::path disc = test_support::write_image(dir / "disc.iso", test_support::build_game_disc(spec));
  const test_support::ChildEnvironment env = {{"TALVOK_WINDOW", "0"},
                                              {"TALVOK_CLOCK_BASE", "1262304000"},
                                              {"TALVOK_SETTINGS_FILE", (dir / "settings.ini").string()}};
  // Taken out of the child's environment, so that values left in the shell that starts the tests
  // cannot change the run.
  const std::vector<std::string> unset = {"TALVOK_ISO",           "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO",
                                          "TALVOK_INPUT_SCRIPT",  "TALVOK_RENDER_FRAMES",  "TALVOK_AUDIO_WAV",
                                          "TALVOK_SCREENSHOT_DIR", "TALVOK_GPU_DUMP_FRAME", "TALVOK_GPU_FRAME_LOG"};
  RowRun run;
  run.child = test_support::run_child({MOVIE_ROW_NATIVE_PATH, MOVIE_ROW_EBOOT_PATH, disc.string()}, env, unset);
  // Both streams are joined, so the report and log lines are found whichever one they were written
  // to.
  run.all = run.child.out + run.child.err;
  const std::size_t at = run.all.find("movie-row ");
  if (at != std::string::npos) {
    // `printed` needs all five numbers: a line cut off after the heap count converts three, and
    // the run counts as not reported.
    run.printed = std::sscanf(run.all.c_str() + at, "movie-row vars %d %d heap %d packs %u sndp %d", &run.before,
                              &run.after, &run.heap, &run.packs, &run.sndp) == 5;
  }
  return run;
}

TEST(MovieRowNative, TheRowPlaysTheMovieToItsEndOrGoesOnWithoutOne) {
  const std::vector<u8> file = movie();
  ASSERT_FALSE(file.empty()) << "libx264 could not encode";
  struct Case {
    const char* name;
    const std::vector<u8>* file;
    long pictures;  // through the MPEG calls
  };
  // The cases point at `file` rather than copying it, so it has to outlive the loop.
  const Case cases[] = {{"a movie of five pictures", &file, static_cast<long>(kPictures)},
                        {"no movie file", nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    const RowRun run = run_row(dir.path(), c.file);
    ASSERT_EQ(run.child.exit_code, 0) << run.all;
    EXPECT_NE(run.child.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << run.child.out;
    ASSERT_TRUE(run.printed) << run.all;
    EXPECT_EQ(run.before, 1) << "the words before the row ran";
    EXPECT_EQ(run.after, 2) << "and the words behind it, once the movie was over";
    // This holds for the case without the file too: it is the attempt to open the movie that is
    // checked, not its success.
    EXPECT_NE(run.all.find("[io] open \"disc0:/PSP_GAME/USRDIR/data/str/movie/3000.pmf\""), std::string::npos)
        << "movie 3 is the file numbered 3000";
    EXPECT_EQ(movie_test::mpeg_count(run.all, "pictures"), c.pictures);
    EXPECT_EQ(run.packs, 2u) << "both sound-effect packs read again";
    EXPECT_EQ(run.sndp, 1) << "the sound player runs again";
    EXPECT_EQ(run.heap, 0) << "every block the movie took given back";
    // A script's fatal line names the group and sub it stopped on, so this text would show up if
    // the row itself had failed.
    EXPECT_EQ(run.all.find("group 61 sub 14"), std::string::npos) << "the row does not stop";
  }
}

}  // namespace
