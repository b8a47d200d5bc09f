// The alternate art: art files read or left out with their lines, pictures found in guest
// memory and swapped both ways, the caches, places forgotten, light frames and the exit line.
#include "talvok/reskin/reskin.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr u32 kPixels = 0x08400000;
constexpr u32 kClut = 0x08410000;
constexpr u32 kW = 16, kH = 8;

// Since 3 is odd, the 128 bytes all differ, and another seed changes every byte and so the hash.
std::vector<u8> game_pixels(u8 seed = 1) {
  std::vector<u8> p(kW * kH);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<u8>(i * 3 + seed);
  return p;
}

// An art file for a game picture: the alternate pixels and palette run from the seed.
std::string art_file(const std::vector<u8>& game, u32 w, u32 h, u8 seed, std::size_t extra = 0) {
  std::string f = "VSQK";
  for (const u32 v : {w, h}) f += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  // The file carries the hash of the game's pixels, not of the alternate ones it brings; that is
  // how the picture is recognised in memory.
  const u64 hash = fnv1a64(game.data(), game.size());
  for (int i = 0; i < 8; ++i) f += static_cast<char>(hash >> (8 * i));
  for (int i = 0; i < 1024; ++i) f += static_cast<char>(i + seed);
  // Pixels step by 5 where the game's step by 3, so with seed 1 on both sides they part at index
  // 1: 6 against 4. Any extra bytes make the file size wrong.
  for (u32 i = 0; i < w * h + extra; ++i) f += static_cast<char>(i * 5 + seed);
  return f;
}

// Puts one game picture and its palette into guest memory for each test, and wraps loading and
// swapping so that their output is captured. The reskin record outlives a test, so it is emptied
// afterwards.
class Reskin : public ::testing::Test {
 protected:
  void SetUp() override {
    for (u32 i = 0; i < game_.size(); ++i) runtime_.memory.store8(kPixels + i, game_[i]);
    // The palette runs downwards, unlike the rising one in art_file, so a swap of colours shows
    // up.
    for (u32 i = 0; i < 1024; ++i) runtime_.memory.store8(kClut + i, static_cast<u8>(255 - i));
  }
  // Loading a folder that does not exist resets the process-wide record, so counts and places do
  // not leak into the next test.
  void TearDown() override { load_quietly(); }
  std::string load() {
    ::testing::internal::CaptureStdout();
    load_alt_art(dir_.path());
    return ::testing::internal::GetCapturedStdout();
  }
  void load_quietly() {
    ::testing::internal::CaptureStdout();
    load_alt_art(dir_.path() / "none");
    ::testing::internal::GetCapturedStdout();
  }
  std::vector<u8> memory(u32 address, u32 count) {
    std::vector<u8> out(count);
    for (u32 i = 0; i < count; ++i) out[i] = runtime_.memory.load8(address + i);
    return out;
  }
  // The defaults describe a texture that matches the picture from SetUp. Another key gives another
  // cache id for the same bytes.
  bool swap(bool& changed, u32 address = kPixels, int width = kW, int height = kH, int format = 5, int buffer = kW,
            bool swizzled = false, u32 clut = kClut, u64 key = 7) {
    ::testing::internal::CaptureStdout();
    const bool result = reskin_swap(runtime_, address, width, height, format, buffer, swizzled, clut, key, changed);
    log_ += ::testing::internal::GetCapturedStdout();
    return result;
  }

  kelprun::Runtime runtime_{0x2000000};
  test_support::TempDir dir_;
  std::vector<u8> game_ = game_pixels();
  std::string log_;
};

TEST_F(Reskin, ArtFilesReadOrLeftOut) {
  dir_.write_file("good.bin", art_file(game_, kW, kH, 1));
  dir_.write_file("glow_light.bin", art_file(game_, kW, kH, 2));
  dir_.write_file("_light.bin", art_file(game_, kW, kH, 3));
  // The extension is compared with its case, so this file is passed over without a line.
  dir_.write_file("upper.BIN", art_file(game_, kW, kH, 4));
  // One byte less than the 1040-byte header.
  dir_.write_file("short.bin", std::string(1039, 'V'));
  dir_.write_file("magic.bin", "VSQX" + art_file(game_, kW, kH, 5).substr(4));
  // One byte too many: 1169 where 1040 + 16 * 8 = 1168 is expected.
  dir_.write_file("long.bin", art_file(game_, kW, kH, 6, 1));
  EXPECT_EQ(load(),
            "[reskin] long: wrong size, left out\n"
            "[reskin] magic.bin is not an art file, left out\n"
            "[reskin] short.bin is not an art file, left out\n"
            "[reskin] 3 alternate pictures\n");
  const auto& pictures = reskin_state().pictures;
  ASSERT_EQ(pictures.size(), 3u);
  // Pictures follow the sorted file names, not the order of writing.
  EXPECT_EQ(pictures[0].name, "_light");
  EXPECT_FALSE(pictures[0].light) << "a stem of exactly _light";
  EXPECT_EQ(pictures[1].name, "glow_light");
  EXPECT_TRUE(pictures[1].light);
  EXPECT_EQ(pictures[2].hash, fnv1a64(game_.data(), game_.size()));
  EXPECT_EQ(reskin_picture_count(), 3u);
}

TEST_F(Reskin, FoundSwappedBothWaysAndSwitchingTwiceRestoresMemory) {
  dir_.write_file("a.bin", art_file(game_, kW, kH, 1));
  load();
  // The reference holds because nothing is loaded again before the test ends.
  const AltPicture& art = reskin_state().pictures[0];
  const std::vector<u8> palette = memory(kClut, 1024);
  bool changed = false;
  EXPECT_FALSE(swap(changed)) << "the art is off: the game's bytes stay";
  EXPECT_TRUE(changed) << "a place was found";
  EXPECT_EQ(log_, "[reskin] a at 0x08400000, palette 0x08410000\n");
  EXPECT_EQ(memory(kPixels, kW * kH), game_);
  EXPECT_FALSE(swap(changed));
  EXPECT_FALSE(changed) << "in place now";
  EXPECT_FALSE(swap(changed));
  // The first call found the place, the second remembered the id and only the third was answered
  // from the cache.
  EXPECT_EQ(reskin_state().in_place_hits, 1u);
  switch_reskin_art(runtime_, true);
  EXPECT_EQ(memory(kPixels, kW * kH), art.pixels);
  EXPECT_EQ(memory(kClut, 1024), std::vector<u8>(art.palette.begin(), art.palette.end()));
  bool again = false;
  // The switch emptied the cache, so this call compares the bytes in memory again and finds the
  // alternate already there.
  EXPECT_TRUE(swap(again)) << "shown";
  EXPECT_FALSE(again) << "the switch already wrote it";
  switch_reskin_art(runtime_, false);
  switch_reskin_art(runtime_, true);
  switch_reskin_art(runtime_, false);
  EXPECT_EQ(memory(kPixels, kW * kH), game_) << "off: the game's bytes, byte for byte";
  EXPECT_EQ(memory(kClut, 1024), palette);
  // One write for the first switch on and one for each of the three switches after it.
  EXPECT_EQ(reskin_state().swaps, 4u);
}

TEST_F(Reskin, TexturesThatAreNeverCandidates) {
  dir_.write_file("a.bin", art_file(game_, kW, kH, 1));
  load();
  // With the art on, a wrong match would show both in the result and in memory.
  switch_reskin_art(runtime_, true);
  const struct {
    const char* what;
    int format, width, height, buffer;
    bool swizzled;
  } cases[] = {
      {"format 4", 4, kW, kH, kW, false},     {"swizzled", 5, kW, kH, kW, true},
      {"a wider buffer", 5, 32, kH, 32, false}, {"lower than the picture", 5, kW, kH - 1, kW, false},
  };
  for (const auto& c : cases) {
    bool changed = true;
    EXPECT_FALSE(swap(changed, kPixels, c.width, c.height, c.format, c.buffer, c.swizzled)) << c.what;
    EXPECT_EQ(memory(kPixels, kW * kH), game_) << c.what;
  }
  EXPECT_EQ(reskin_state().found, 0u);
  bool changed = false;
  // The two size cases above ended in complete searches, so the id of key 7 is now in not_art, and
  // size is no part of an id. Key 99 gives a fresh one.
  EXPECT_TRUE(swap(changed, kPixels, kW, kH, 5, kW, false, kClut, 99)) << "the same bytes as a candidate";
  EXPECT_EQ(reskin_state().found, 1u);
}

TEST_F(Reskin, NotArtIsRememberedOnlyAfterACompleteSearch) {
  // The hash belongs to pixels of seed 9 while memory holds seed 1, so the search reads everything
  // and matches nothing.
  dir_.write_file("a.bin", art_file(game_pixels(9), kW, kH, 1));
  load();
  bool changed = false;
  EXPECT_FALSE(swap(changed));
  EXPECT_FALSE(changed);
  EXPECT_FALSE(swap(changed));
  EXPECT_EQ(reskin_state().not_art_hits, 1u);
  EXPECT_FALSE(swap(changed, 0x0BFFFFF0u));  // the range leaves guest memory
  EXPECT_FALSE(swap(changed, 0x0BFFFFF0u));
  EXPECT_EQ(reskin_state().not_art_hits, 1u) << "an incomplete search is not remembered";
}

TEST_F(Reskin, APlaceOverwrittenOrWithAnotherClutIsForgotten) {
  dir_.write_file("a.bin", art_file(game_, kW, kH, 1));
  load();
  bool changed = false;
  swap(changed);
  // Both sets of pixels start with 1, so 0xEE makes the place match neither.
  runtime_.memory.store8(kPixels, 0xEE);  // the game loads something else there
  switch_reskin_art(runtime_, true);
  EXPECT_EQ(reskin_state().forgotten, 1u);
  EXPECT_TRUE(reskin_state().places.empty());
  runtime_.memory.store8(kPixels, game_[0]);
  // With the art still on, finding the picture also writes the alternate bytes, which the next
  // call meets.
  EXPECT_TRUE(swap(changed, kPixels, kW, kH, 5, kW, false, kClut, 8));
  EXPECT_EQ(reskin_state().found, 2u) << "found again when it came back";
  EXPECT_FALSE(swap(changed, kPixels, kW, kH, 5, kW, false, kClut + 0x1000, 9))
      << "the alternate bytes lie there now: not the game's picture";
  EXPECT_EQ(reskin_state().forgotten, 2u) << "the clut moved: forgotten, then looked for anew";
  EXPECT_TRUE(reskin_state().places.empty());
}

// The caches are emptied whole at their bounds: 65536 textures known not to be art, 4096 in place.
TEST_F(Reskin, BothCachesAtTheirBounds) {
  dir_.write_file("a.bin", art_file(game_, kW, kH, 1));
  load();
  bool changed = false;
  // A buffer of twice the picture's width rules it out before any hashing, yet the search counts
  // as complete, so each key adds one id.
  for (u64 key = 0; key < 65536; ++key) swap(changed, kPixels, kW, kH, 5, 2 * kW, false, kClut, key);
  EXPECT_EQ(reskin_state().not_art.size(), 65536u);
  // The set is full, so it is emptied before this id goes in.
  swap(changed, kPixels, kW, kH, 5, 2 * kW, false, kClut, 65536);
  EXPECT_EQ(reskin_state().not_art.size(), 1u);
  // Key 7 was among the ids just dropped, so the search runs again. Finding a place adds nothing
  // to in_place.
  swap(changed);  // found
  // Each new key meets the known place with its bytes unchanged and adds one id, 4096 in all.
  for (u64 key = 1; key <= 4096; ++key) swap(changed, kPixels, kW, kH, 5, kW, false, kClut, 1000000 + key);
  EXPECT_EQ(reskin_state().in_place.size(), 4096u);
  swap(changed, kPixels, kW, kH, 5, kW, false, kClut, 2000000);
  EXPECT_EQ(reskin_state().in_place.size(), 1u);
  EXPECT_EQ(reskin_state().found, 1u);
}

TEST_F(Reskin, LightFramesAndTheExitLine) {
  dir_.write_file("glow_light.bin", art_file(game_, kW, kH, 1));
  load();
  bool changed = false;
  swap(changed);
  EXPECT_FALSE(latch_light_frame());
  EXPECT_FALSE(reskin_light_frame()) << "off: no light frame";
  switch_reskin_art(runtime_, true);
  // The switch already wrote the bytes, so this call only notes the light picture and remembers
  // the id; the exit line therefore shows 1 swap and 0 known to be in place.
  swap(changed);
  EXPECT_FALSE(latch_light_frame());
  EXPECT_TRUE(reskin_light_frame());
  // Nothing was drawn since the last latch, so this returns the stored true and leaves false
  // behind.
  EXPECT_TRUE(latch_light_frame()) << "the previous latch";
  EXPECT_FALSE(reskin_light_frame()) << "no light picture in that frame";
  std::ostringstream out;
  reskin_stats(out);
  EXPECT_EQ(out.str(),
            "Reskin: 1 pictures; 1 found in memory, 1 still there, 1 swaps, 0 places forgotten; 0 textures known "
            "not to be one, 0 known to be in place; 1 light frames; alternate\n");
}

}  // namespace
}  // namespace talvok
