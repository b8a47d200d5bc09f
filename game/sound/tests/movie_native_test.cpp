// The movie player run by TalvokNative as a child, from test-made discs: without a movie it
// returns after its two empty frames with the sound-effect packs read; a short lossless movie
// of flat pictures shows each of them, converted as the host's stated conversion gives it, in
// the frame dumps; flags 8 reads no pack; a file cut inside a packet ends the movie. Each run
// gives back every main-heap block the movie took.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "real_frames.h"
#include "shared/mpeg_records.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "talvok/movie_writer/movie_writer.h"

namespace {

namespace fs = std::filesystem;
using kelprun::i64;
using kelprun::u8;
using talvok::test::MovieContent;
using talvok::test::MoviePicture;

constexpr i64 kPictureStep = 3003, kAudioStep = 4179, kStart = 90000;

struct Ycbcr {
  u8 y, cb, cr;
};

// Flat pictures of these colours, far enough apart that no two convert alike.
constexpr Ycbcr kColours[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}, {210, 16, 146}, {170, 166, 16}, {106, 202, 222}};

MoviePicture flat(const Ycbcr& c) {
  MoviePicture p;
  p.y.assign(480 * 272, c.y);
  p.cb.assign(240 * 136, c.cb);
  p.cr.assign(240 * 136, c.cr);
  return p;
}

int clamp(int v) { return std::clamp(v, 0, 255); }

// The stated conversion: 8 fraction bits over studio range, alpha 255, as RGBA bytes.
std::vector<u8> rgba_of(const Ycbcr& c) {
  const int y = c.y - 16, d = c.cb - 128, e = c.cr - 128;
  const u8 r = static_cast<u8>(clamp((kMpegCoefficientY * y + kMpegCoefficientRedCr * e + 128) >> 8));
  const u8 g = static_cast<u8>(
      clamp((kMpegCoefficientY * y - kMpegCoefficientGreenCb * d - kMpegCoefficientGreenCr * e + 128) >> 8));
  const u8 b = static_cast<u8>(clamp((kMpegCoefficientY * y + kMpegCoefficientBlueCb * d + 128) >> 8));
  std::vector<u8> pixels;
  pixels.reserve(480 * 272 * 4);
  for (int n = 0; n < 480 * 272; ++n) pixels.insert(pixels.end(), {r, g, b, 255});
  return pixels;
}

std::vector<u8> short_movie() {
  MovieContent content;
  const auto frames = talvok::test::atrac3plus_frames(8, 376, 2, 5);
  for (std::size_t n = 0; n < std::size(kColours); ++n) {
    content.pictures.push_back(flat(kColours[n]));
    content.picture_pts.push_back(kStart + kPictureStep * static_cast<i64>(n));
  }
  for (std::size_t k = 0; k < frames.size(); ++k) content.audio.push_back({frames[k], kStart + kAudioStep * static_cast<i64>(k)});
  return talvok::test::write_movie(content);
}

struct MovieRun {
  test_support::ChildResult child;
  unsigned frames = 99, packs = 99, blanks = 0;
  int heap = 99;
  bool printed = false;
};

MovieRun run_movie(const fs::path& dir, const std::vector<u8>* movie, const std::string& flags) {
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  if (movie != nullptr) {
    spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/str/movie/1000.pmf", std::string(movie->begin(), movie->end()));
  }
  spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/flags", flags);
  const fs::path disc = test_support::write_image(dir / "disc.iso", test_support::build_game_disc(spec));
  MovieRun run;
  run.child = test_support::run_child(
      {MOVIE_NATIVE_PATH, MOVIE_EBOOT_PATH, disc.string()},
      {{"TALVOK_WINDOW", "0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_SETTINGS_FILE", (dir / "settings.ini").string()},
       {"TALVOK_SCREENSHOT_DIR", (dir / "shots").string()},
       {"TALVOK_SCREENSHOT_FRAMES", "1:200"}},
      {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES", "TALVOK_RENDER_SCALE",
       "TALVOK_GPU_DUMP_FRAME", "TALVOK_GPU_FRAME_LOG", "TALVOK_GPU_PROFILE", "TALVOK_INPUT_SCRIPT"});
  const std::string all = run.child.out + run.child.err;
  const std::size_t at = all.find("movie-native ");
  if (at != std::string::npos) {
    run.printed = std::sscanf(all.c_str() + at, "movie-native frames %u heap %d packs %u blanks %u", &run.frames,
                              &run.heap, &run.packs, &run.blanks) == 4;
  }
  return run;
}

// The dumps of the run, as RGBA pixels.
std::vector<std::vector<u8>> dumps(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir / "shots")) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<u8>> out;
  for (const fs::path& file : files) {
    const auto image = test_support::read_png_rgba(file);
    if (image && image->width == 480 && image->height == 272) out.push_back(image->pixels);
  }
  return out;
}

void expect_ended(const MovieRun& run) {
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_NE(run.child.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << run.child.out;
  ASSERT_TRUE(run.printed) << run.child.out << run.child.err;
  EXPECT_EQ(run.frames, 2u) << "the two empty frames before the movie";
  EXPECT_EQ(run.heap, 0) << "every block the movie took given back";
  EXPECT_NE(run.child.out.find(", 1 threads, 0 semaphores, 0 lwmutexes, 0 event flags,"), std::string::npos)
      << "the movie's threads, semaphores and flags gone: " << run.child.out;
}

TEST(MovieNative, WithoutAMovieTheGameGoesOnAfterItsTwoEmptyFramesAndReadsThePacks) {
  test_support::TempDir dir;
  const MovieRun run = run_movie(dir.path(), nullptr, "0");
  expect_ended(run);
  EXPECT_EQ(run.packs, 2u) << "both sound-effect packs placed under their tag";
  EXPECT_NE(run.child.out.find("Mpeg: 0 packets put"), std::string::npos) << run.child.out;
}

TEST(MovieNative, EveryPictureOfAShortMovieReachesTheFrameDumpsAsConverted) {
  const std::vector<u8> movie = short_movie();
  ASSERT_FALSE(movie.empty()) << "libx264 could not encode";
  test_support::TempDir dir;
  const MovieRun run = run_movie(dir.path(), &movie, "0");
  expect_ended(run);
  EXPECT_EQ(run.packs, 2u);
  const auto shown = dumps(dir.path());
  ASSERT_FALSE(shown.empty());
  for (std::size_t n = 0; n < std::size(kColours); ++n) {
    const std::vector<u8> expected = rgba_of(kColours[n]);
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), expected) != shown.end()) << "picture " << n << " never shown";
  }
  EXPECT_NE(run.child.out.find(" 6 pictures"), std::string::npos) << run.child.out;
}

TEST(MovieNative, FlagsEightLeaveThePacksUnread) {
  const std::vector<u8> movie = short_movie();
  ASSERT_FALSE(movie.empty());
  test_support::TempDir dir;
  const MovieRun run = run_movie(dir.path(), &movie, "8");
  expect_ended(run);
  EXPECT_EQ(run.packs, 0u);
}

TEST(MovieNative, AFileCutInsideAPacketEndsTheMovie) {
  std::vector<u8> movie = short_movie();
  ASSERT_GT(movie.size(), 3u * kMpegPacketBytes);
  movie.resize(movie.size() - kMpegPacketBytes / 2);
  test_support::TempDir dir;
  const MovieRun run = run_movie(dir.path(), &movie, "0");
  expect_ended(run);
  EXPECT_NE(run.child.out.find(" 1 read errors"), std::string::npos) << run.child.out;
}

}  // namespace
