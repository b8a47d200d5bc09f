// The movie player run by TalvokNative as a child, from test-made discs (movies written by the
// test's movie writer, lossless). Without a movie the game goes on after its empty frames and reads
// the sound-effect packs; a movie's pictures reach the frame dumps exactly as the stated conversion
// gives them, a picture far behind its sound is never shown, one far ahead is held; the sound
// capture holds the decoded frames at the music level; START skips only once playback has started
// and unless flags bit 0 forbids it; flags 8 reads no pack; a file cut inside a packet or at a
// packet's start ends the movie. Every run gives back the movie's heap blocks, threads, semaphores
// and flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "direct_decode.h"
#include "mpeg_report.h"
#include "real_frames.h"
#include "shared/mpeg_records.h"
#include "support/child_process.h"
#include "support/iso_builder.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "talvok/movie_writer/movie_writer.h"

namespace {

namespace fs = std::filesystem;
using kelprun::i16;
using kelprun::i64;
using kelprun::u8;
using talvok::test::MovieContent;
using talvok::test::MoviePicture;

constexpr int kWidth = 480, kHeight = 272;
constexpr i64 kPictureStep = 3003, kAudioStep = 4179, kStart = 90000;
constexpr std::size_t kFrameBytes = 376;

struct Ycbcr {
  u8 y, cb, cr;
};

// Flat colours inside the studio range, so that every coefficient shows in the result; the first
// sixteen differ from each other.
Ycbcr colour(std::size_t n) {
  const int k = static_cast<int>(n % 16);
  return {static_cast<u8>(50 + 10 * k), static_cast<u8>(90 + 5 * k), static_cast<u8>(170 - 6 * k)};
}

MoviePicture flat(const Ycbcr& c) {
  MoviePicture p;
  p.y.assign(kWidth * kHeight, c.y);
  p.cb.assign(kWidth / 2 * kHeight / 2, c.cb);
  p.cr.assign(kWidth / 2 * kHeight / 2, c.cr);
  return p;
}

// Luma rising across the screen and chroma down it: the four strips must meet seamlessly.
MoviePicture graded() {
  MoviePicture p;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) p.y.push_back(static_cast<u8>(16 + x * 219 / (kWidth - 1)));
  }
  for (int y = 0; y < kHeight / 2; ++y) {
    for (int x = 0; x < kWidth / 2; ++x) {
      p.cb.push_back(static_cast<u8>(64 + y));
      p.cr.push_back(static_cast<u8>(200 - y / 2 - x / 8));
    }
  }
  return p;
}

u8 channel(int value) { return static_cast<u8>(std::clamp(value >> 8, 0, 255)); }

// The stated conversion (8 fraction bits over studio range, alpha 255) as RGBA bytes.
std::vector<u8> rgba_of(const MoviePicture& p) {
  std::vector<u8> out;
  out.reserve(kWidth * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int c = p.y[y * kWidth + x] - 16;
      const int chroma = y / 2 * (kWidth / 2) + x / 2;
      const int d = p.cb[chroma] - 128, e = p.cr[chroma] - 128;
      out.push_back(channel(kMpegCoefficientY * c + kMpegCoefficientRedCr * e + 128));
      out.push_back(channel(kMpegCoefficientY * c - kMpegCoefficientGreenCb * d - kMpegCoefficientGreenCr * e + 128));
      out.push_back(channel(kMpegCoefficientY * c + kMpegCoefficientBlueCb * d + 128));
      out.push_back(255);
    }
  }
  return out;
}

struct Movie {
  std::vector<MoviePicture> pictures;
  std::vector<std::vector<u8>> frames;  // ATRAC3plus, one a sound unit
  std::vector<u8> file;
};

// `count` pictures (flat colours, the graded one third), their stamps a picture step apart but for
// the shifts given (in picture steps), and `units` sound units.
Movie movie_of(std::size_t count, std::size_t units, const std::vector<std::pair<std::size_t, int>>& shifts = {}) {
  Movie m;
  MovieContent content;
  for (std::size_t n = 0; n < count; ++n) {
    m.pictures.push_back(n == 2 ? graded() : flat(colour(n)));
    content.pictures.push_back(m.pictures.back());
    content.picture_pts.push_back(kStart + kPictureStep * static_cast<i64>(n));
  }
  for (const auto& [n, steps] : shifts) content.picture_pts[n] += kPictureStep * steps;
  m.frames = talvok::test::atrac3plus_frames(static_cast<kelprun::u32>(units), kFrameBytes, 2, 5);
  for (std::size_t k = 0; k < m.frames.size(); ++k) {
    content.audio.push_back({m.frames[k], kStart + kAudioStep * static_cast<i64>(k)});
  }
  m.file = talvok::test::write_movie(content);
  return m;
}

const Movie& short_movie() {
  static const Movie movie = movie_of(6, 8);
  return movie;
}

// What the disc's "play" file asks: flags, movie number, mode, music level in percent.
struct Play {
  unsigned flags = 0;
  int number = 1;
  int mode = 0;
  int level = 100;
  std::string input{};  // TALVOK_INPUT_SCRIPT
};

struct MovieRun {
  test_support::ChildResult child;
  unsigned frames = 99, packs = 99, blanks = 0;
  std::string stays;  // blanks each shown buffer stayed, a digit each (9: nine or more)
  int heap = 99;
  int requested_before = 99, requested_after = 99;  // what SndReqCreate answered
  int player_ran = 99;                              // the "sndp thread" running after the movie
  bool printed = false;
  std::string all;  // standard output and error
};

MovieRun run_movie(const fs::path& dir, const std::vector<u8>* movie, const Play& play) {
  test_support::GameDiscSpec spec;
  spec.game_data = true;
  if (movie != nullptr) {
    spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/str/movie/" + std::to_string(play.number * 1000) + ".pmf",
                                  std::string(movie->begin(), movie->end()));
  }
  spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/play",
                                std::to_string(play.flags) + " " + std::to_string(play.number) + " " +
                                    std::to_string(play.mode) + " " + std::to_string(play.level));
  const fs::path disc = test_support::write_image(dir / "disc.iso", test_support::build_game_disc(spec));
  test_support::ChildEnvironment env = {{"TALVOK_WINDOW", "0"},
                                        {"TALVOK_CLOCK_BASE", "1262304000"},
                                        {"TALVOK_SETTINGS_FILE", (dir / "settings.ini").string()},
                                        {"TALVOK_SCREENSHOT_DIR", (dir / "shots").string()},
                                        {"TALVOK_SCREENSHOT_FRAMES", "1:400"},
                                        {"TALVOK_AUDIO_WAV", (dir / "sound.wav").string()}};
  std::vector<std::string> unset = {"TALVOK_ISO",           "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO",
                                    "TALVOK_RENDER_FRAMES", "TALVOK_RENDER_SCALE",   "TALVOK_GPU_DUMP_FRAME",
                                    "TALVOK_GPU_FRAME_LOG", "TALVOK_GPU_PROFILE"};
  if (play.input.empty()) {
    unset.push_back("TALVOK_INPUT_SCRIPT");
  } else {
    env.emplace_back("TALVOK_INPUT_SCRIPT", play.input);
  }
  MovieRun run;
  run.child = test_support::run_child({MOVIE_NATIVE_PATH, MOVIE_EBOOT_PATH, disc.string()}, env, unset);
  run.all = run.child.out + run.child.err;
  const std::size_t at = run.all.find("movie-native ");
  if (at != std::string::npos) {
    char stays[128] = {};
    run.printed = std::sscanf(run.all.c_str() + at,
                              "movie-native frames %u heap %d packs %u blanks %u requests %d %d sndp %d stays %127s",
                              &run.frames, &run.heap, &run.packs, &run.blanks, &run.requested_before,
                              &run.requested_after, &run.player_ran, stays) == 8;
    run.stays = stays;
  }
  return run;
}

long mpeg_count(const MovieRun& run, const std::string& word) { return movie_test::mpeg_count(run.all, word); }

// The dumps of the run in frame order, as RGBA pixels.
std::vector<std::vector<u8>> dumps(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::exists(dir / "shots")) return {};
  for (const auto& entry : fs::directory_iterator(dir / "shots")) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<u8>> out;
  for (const fs::path& file : files) {
    const auto image = test_support::read_png_rgba(file);
    if (image && image->width == kWidth && image->height == kHeight) out.push_back(image->pixels);
  }
  return out;
}

bool black(const std::vector<u8>& pixels) {
  for (std::size_t n = 0; n < pixels.size(); n += 4) {
    if (pixels[n] != 0 || pixels[n + 1] != 0 || pixels[n + 2] != 0) return false;
  }
  return true;
}

// Where each picture is first shown among the dumps (-1 never); every dump is black or one of
// the pictures, also once the game's display is back after the movie (what the movie left in
// video memory is not shown read as the game's colours).
std::vector<long> first_shown(const std::vector<std::vector<u8>>& shown, const Movie& movie) {
  std::vector<std::vector<u8>> expected;
  for (const MoviePicture& p : movie.pictures) expected.push_back(rgba_of(p));
  std::vector<long> first(expected.size(), -1);
  for (long n = 0; n < static_cast<long>(shown.size()); ++n) {
    if (black(shown[n])) continue;
    const auto found = std::find(expected.begin(), expected.end(), shown[n]);
    EXPECT_NE(found, expected.end()) << "dump " << n + 1 << " is no picture of the movie";
    if (found == expected.end()) continue;
    long& at = first[found - expected.begin()];
    if (at < 0) at = n;
  }
  return first;
}

void expect_ended(const MovieRun& run) {
  ASSERT_EQ(run.child.exit_code, 0) << run.all;
  EXPECT_NE(run.child.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << run.child.out;
  ASSERT_TRUE(run.printed) << run.all;
  EXPECT_EQ(run.heap, 0) << "every block the movie took given back";
  EXPECT_NE(run.child.out.find(", 1 threads, 0 semaphores, 0 lwmutexes, 0 event flags,"), std::string::npos)
      << "the movie's threads, semaphores and flags gone: " << run.child.out;
}

struct NoMovieCase {
  int number;
  int mode;
  unsigned frames;  // empty frames before the movie
  const char* file;
  std::string bytes;  // the file on the disc; empty: none
};

TEST(MovieNative, WithoutAMovieTheGameGoesOnAfterItsEmptyFramesAndReadsThePacks) {
  std::string bad_header(kMpegHeaderBytes * 2, '\0');
  bad_header.replace(0, 8, "PMSF0015");
  const NoMovieCase cases[] = {{1, 0, 2, "1000.pmf", ""},
                               {12, 0, 2, "12000.pmf", ""},
                               {3, 1, 1, "3000.pmf", ""},
                               {1, 0, 2, "1000.pmf", bad_header},
                               {1, 0, 2, "1000.pmf", "PSMF0015 and no more"}};
  for (const NoMovieCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.bytes.size()) + " bytes");
    test_support::TempDir dir;
    const std::vector<u8> bytes(c.bytes.begin(), c.bytes.end());
    const MovieRun run = run_movie(dir.path(), bytes.empty() ? nullptr : &bytes, Play{.number = c.number, .mode = c.mode});
    expect_ended(run);
    EXPECT_EQ(run.frames, c.frames);
    EXPECT_EQ(run.packs, 2u) << "both sound-effect packs placed under their tag";
    EXPECT_EQ(run.requested_before, 0) << "sound is off before the first movie";
    EXPECT_EQ(run.requested_after, 1) << "and on after it";
    EXPECT_EQ(run.player_ran, 1) << "the \"sndp thread\" runs";
    EXPECT_NE(run.all.find(std::string("[io] open \"disc0:/PSP_GAME/USRDIR/data/str/movie/") + c.file + "\""),
              std::string::npos)
        << run.all;
    EXPECT_EQ(mpeg_count(run, "packets put"), 0);
  }
}

TEST(MovieNative, EveryPictureReachesTheDumpsAsConvertedAndTheSoundAsDecoded) {
  const Movie& movie = short_movie();
  ASSERT_FALSE(movie.file.empty()) << "libx264 could not encode";
  std::vector<std::string> sounds;
  std::vector<std::vector<std::vector<u8>>> pictures;
  for (int attempt = 0; attempt < 2; ++attempt) {
    test_support::TempDir dir;
    const MovieRun run = run_movie(dir.path(), &movie.file, Play{.level = 50});
    expect_ended(run);
    EXPECT_EQ(run.frames, 2u);
    EXPECT_EQ(run.packs, 2u);
    EXPECT_EQ(mpeg_count(run, "pictures"), static_cast<long>(movie.pictures.size()));
    pictures.push_back(dumps(dir.path()));
    const std::vector<long> first = first_shown(pictures.back(), movie);
    for (std::size_t n = 0; n < first.size(); ++n) {
      EXPECT_GE(first[n], 0) << "picture " << n << " never shown";
      if (n > 0) {
        EXPECT_GT(first[n], first[n - 1]) << "picture " << n << " out of order";
      }
    }
    std::ifstream wav(dir.path() / "sound.wav", std::ios::binary);
    sounds.emplace_back(std::istreambuf_iterator<char>(wav), std::istreambuf_iterator<char>());
  }
  EXPECT_TRUE(pictures[0] == pictures[1]) << "two runs, one set of dumps";
  EXPECT_EQ(sounds[0], sounds[1]) << "two runs, one capture";
  // The capture from its first sound on: each unit's decode at half level, unit after unit.
  ASSERT_GT(sounds[0].size(), 44u);
  std::vector<i16> heard((sounds[0].size() - 44) / 2);
  std::memcpy(heard.data(), sounds[0].data() + 44, heard.size() * 2);
  std::vector<i16> expected;
  for (std::vector<i16> unit : talvok::test::direct_decode({0x1000, 2, kFrameBytes, 0}, movie.frames)) {
    unit.resize(kMpegAtracSamples * 2, 0);
    for (i16 sample : unit) expected.push_back(static_cast<i16>((static_cast<i64>(16384) * sample) >> 15));
  }
  ASSERT_EQ(expected.size(), movie.frames.size() * kMpegAtracSamples * 2);
  const auto sounding = [](i16 s) { return s != 0; };
  const auto heard_from = std::find_if(heard.begin(), heard.end(), sounding);
  const auto expected_from = std::find_if(expected.begin(), expected.end(), sounding);
  ASSERT_NE(heard_from, heard.end()) << "the capture is silent";
  const std::size_t lead = static_cast<std::size_t>(expected_from - expected.begin());
  ASSERT_GE(static_cast<std::size_t>(heard_from - heard.begin()), lead);
  ASSERT_GE(heard.end() - heard_from, static_cast<long>(expected.size() - lead));
  EXPECT_TRUE(std::equal(expected.begin() + static_cast<long>(lead), expected.end(), heard_from))
      << "the capture differs from the decoded units";
}

TEST(MovieNative, APictureFarBehindItsSoundIsDroppedAndOneFarAheadIsHeld) {
  test_support::TempDir plain_dir;
  const Movie plain = movie_of(12, 14);
  const MovieRun plain_run = run_movie(plain_dir.path(), &plain.file, Play{});
  expect_ended(plain_run);
  const Movie late = movie_of(12, 14, {{5, -3}});
  test_support::TempDir late_dir;
  const MovieRun late_run = run_movie(late_dir.path(), &late.file, Play{});
  expect_ended(late_run);
  const std::vector<long> first = first_shown(dumps(late_dir.path()), late);
  for (std::size_t n = 0; n < first.size(); ++n) {
    EXPECT_EQ(first[n] >= 0, n != 5) << "picture " << n;
  }
  const Movie early = movie_of(12, 14, {{5, 3}});
  test_support::TempDir early_dir;
  const MovieRun early_run = run_movie(early_dir.path(), &early.file, Play{});
  expect_ended(early_run);
  const std::vector<long> early_first = first_shown(dumps(early_dir.path()), early);
  EXPECT_GE(early_first[5], 0) << "the early picture was dropped";
  // Holding the early picture keeps the one before it on screen past its two blanks: one long stay
  // more than the plain movie has (both have the wait before the first picture and the last
  // picture's stay while the sound plays out).
  const auto long_stays = [](const std::string& stays) {
    return std::count_if(stays.begin(), stays.end(), [](char c) { return c >= '4'; });
  };
  EXPECT_EQ(long_stays(early_run.stays), long_stays(plain_run.stays) + 1) << plain_run.stays << " " << early_run.stays;
}

struct SkipCase {
  const char* name;
  const char* input;
  unsigned flags;
  bool skipped;
};

TEST(MovieNative, StartSkipsOnlyOncePlaybackHasStartedAndUnlessForbidden) {
  static const Movie movie = movie_of(40, 30);
  ASSERT_FALSE(movie.file.empty());
  const SkipCase cases[] = {
      {"no press", "", 0, false},
      {"a press before playback starts", "0-40:START", 0, false},
      {"a press during playback", "500-560:START", 0, true},
      {"a press during playback with flags bit 0", "500-560:START", 1, false},
  };
  unsigned whole = 0;  // the blanks of the movie played to its end (the first case)
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    const MovieRun run = run_movie(dir.path(), &movie.file, Play{.flags = c.flags, .input = c.input});
    expect_ended(run);
    EXPECT_EQ(run.packs, 2u);
    if (whole == 0) whole = run.blanks;
    const long decoded = mpeg_count(run, "pictures");
    if (c.skipped) {
      EXPECT_LT(decoded, 40) << run.child.out;
      EXPECT_LT(run.blanks, whole) << "the skip ends the movie early";
    } else {
      EXPECT_EQ(decoded, 40) << run.child.out;
      EXPECT_EQ(run.blanks, whole);
    }
  }
}

TEST(MovieNative, FlagsEightLeaveThePacksUnread) {
  const Movie& movie = short_movie();
  ASSERT_FALSE(movie.file.empty());
  test_support::TempDir dir;
  const MovieRun run = run_movie(dir.path(), &movie.file, Play{.flags = 8});
  expect_ended(run);
  EXPECT_EQ(run.packs, 0u);
  EXPECT_EQ(run.requested_after, 0) << "the sound player stays stopped";
  EXPECT_EQ(run.player_ran, 0);
  EXPECT_EQ(mpeg_count(run, "pictures"), static_cast<long>(movie.pictures.size()));
}

struct CutCase {
  const char* name;
  std::size_t cut;  // bytes taken off the end
  long read_errors;
};

// A read that does not end on a packet's boundary is an error; so is a file that ends at a boundary
// before the stream's size, which would otherwise be read again and again.
TEST(MovieNative, AFileCutShortEndsTheMovie) {
  const CutCase cases[] = {{"inside a packet", kMpegPacketBytes / 2, 1}, {"at a packet's start", kMpegPacketBytes, 0}};
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<u8> file = short_movie().file;
    ASSERT_GT(file.size(), 3u * kMpegPacketBytes);
    file.resize(file.size() - c.cut);
    test_support::TempDir dir;
    const MovieRun run = run_movie(dir.path(), &file, Play{});
    expect_ended(run);
    EXPECT_EQ(mpeg_count(run, "read errors"), c.read_errors);
    EXPECT_EQ(run.packs, 2u);
  }
}

}  // namespace
