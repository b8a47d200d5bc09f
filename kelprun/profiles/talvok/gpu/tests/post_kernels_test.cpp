/*
 * Holds the picture filters to two standards: within one step per channel of the double model, and
 * the exact bits recorded as CRC digests. Pictures from fixed seeds run through the row kernels or
 * the whole-picture calls, and the results are compared pixel by pixel or by digest. The kernel
 * path and the render pool are shared by the process, so tests that change them depend on the
 * fixture to restore them. Smaller tests pin down single properties: neutral settings, grain,
 * vignette and the bloom's column table.
 */
#include "talvok/gpu/post_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kelprun/checksums.h"
#include "post_kernel_forms.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

using kelprun::u32;
using Picture = std::vector<u32>;

using Model = kernel_forms::Forms<double>;

// The top byte is random as well. The model's pixels have it at 0, so a kernel that carries it
// through fails the comparison.
Picture random_picture(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Picture p(static_cast<std::size_t>(w) * h);
  for (u32& x : p) x = rng();
  return p;
}

// Bright patches on a dark picture, so that the bloom has something to spread.
Picture bright_patches(int w, int h, unsigned seed) {
  Picture p = random_picture(w, h, seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      u32& c = p[static_cast<std::size_t>(y) * w + x];
      // Patches have channels from 0xF0 to 0xFF and the rest at most 0x3F, with the top byte
      // cleared. The pixel at the origin is in a patch, so even a 1 x 1 picture is bright.
      c = ((x / 24 + y / 16) % 5 == 0) ? 0xF0F0F0u | (c & 0x0F0F0F) : c & 0x3F3F3F;
    }
  }
  return p;
}

void expect_within_one(const Picture& got, const Picture& want, const char* what) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    for (int shift : {24, 16, 8, 0}) {
      const int a = static_cast<int>((got[i] >> shift) & 0xFF), b = static_cast<int>((want[i] >> shift) & 0xFF);
      ASSERT_LE(std::abs(a - b), shift == 24 ? 0 : 1) << what << " pixel " << i << " shift " << shift;
    }
  }
}

struct Size {
  int w, h;
};
// The sizes are a single pixel, one short of the 240 x 136 bloom grid each way, and exactly two
// pixels per cell.
const Size kSizes[] = {{1, 1}, {239, 135}, {480, 272}};

class PostKernels : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a forced path or a running pool does not reach the next
  // test.
  void TearDown() override {
    stop_render_threads();
    set_post_path(post_path_for(span_paths_from_environment()));
  }
};

// The paths this processor can run: a processor without AVX2 (or SSE4.1) is the same run with
// those paths left out.
std::vector<PostPath> runnable_paths() {
  const CpuFeatures cpu = probe_cpu_features();
  std::vector<PostPath> paths{PostPath::scalar};
  if (cpu.sse41) paths.push_back(PostPath::sse41);
  if (cpu.avx2) paths.push_back(PostPath::avx2);
  if (cpu.avx512) paths.push_back(PostPath::avx512);
  return paths;
}

// The CRC runs over the words as they lie in memory, top byte included, so the stored digests
// assume little-endian words and a fixed top byte.
u32 digest(const Picture& p) {
  return kelprun::crc32({reinterpret_cast<const kelprun::u8*>(p.data()), p.size() * sizeof(u32)});
}

TEST_F(PostKernels, RowKernelsMatchTheDoubleModel) {
  for (const Size s : kSizes) {
    const Picture src = random_picture(s.w, s.h, 7);
    Picture out(src.size()), want(src.size());
    for (int r = 0; r < s.h; ++r) grade_row(r, src.data(), out.data(), s.w, 0.5f, 0.4f, 0.5f);
    for (std::size_t i = 0; i < src.size(); ++i) want[i] = Model::grade(src[i], 0.5, 0.4, 0.5);
    expect_within_one(out, want, "grade");
    for (const bool light : {false, true}) {
      // The final 9 is the frame number. The model must get the same one, since the grain is
      // hashed from it.
      for (int r = 0; r < s.h; ++r) art_look_row(r, src.data(), out.data(), s.w, s.h, 0.5f, 0.4f, 0.5f, light, 9);
      for (int r = 0; r < s.h; ++r) {
        for (int i = 0; i < s.w; ++i) want[r * s.w + i] = Model::film(src[r * s.w + i], i, r, s.w, s.h, 0.5, 0.4, 0.5, light, 9);
      }
      expect_within_one(out, want, light ? "art look, light frame" : "art look");
    }
    // The sharpen setting 0.3 gives -1 / 7.1, about -0.141. The model computes the same value in
    // double, as 8 - 0.9.
    const float peak = -1.0f / (8.0f - 3.0f * 0.3f);
    for (int r = 0; r < s.h; ++r) sharpen_row(r, src.data(), out.data(), s.w, s.h, peak);
    for (int r = 0; r < s.h; ++r) {
      for (int i = 0; i < s.w; ++i) want[r * s.w + i] = Model::sharpen(src, s.w, s.h, i, r, -1.0 / (8 - 0.9));
    }
    expect_within_one(out, want, "sharpen");
  }
}

TEST_F(PostKernels, TheBloomMatchesTheDoubleModelAtEverySize) {
  for (const Size s : {Size{1, 1}, Size{239, 135}, Size{480, 272}, Size{1440, 816}}) {
    const Picture src = bright_patches(s.w, s.h, 3);
    Picture out(src.size());
    BloomGrid a = make_bloom_grid(), b = make_bloom_grid();
    bloom(src.data(), out.data(), s.w, s.h, 0.75f, a, b);
    expect_within_one(out, Model::bloom(src, s.w, s.h, 0.75), "bloom");
    // If no cell passed the threshold, kernel and model would both return the source and agree
    // without testing the blur. A 1 x 1 picture is such a case: its surround is the bright pixel
    // itself, which lifts the threshold to at least 1.19.
    if (s.w == 480) {
      EXPECT_NE(out, src) << "the bright patches glow";
    }
  }
}

TEST_F(PostKernels, NeutralSettingsAndFlatPicturesKeepTheirColours) {
  Picture src = random_picture(64, 8, 11);
  Picture out(src.size());
  for (int r = 0; r < 8; ++r) grade_row(r, src.data(), out.data(), 64, 0, 0, 0);
  // With all settings at 0 the grade is the identity, so each byte must survive the trip through 0
  // to 1 exactly. Only the top byte is dropped.
  for (std::size_t i = 0; i < src.size(); ++i) ASSERT_EQ(out[i], src[i] & 0xFFFFFF) << i;

  // On a flat picture the weight w cancels: (4vw + v) / (4w + 1) = v. The peak of -0.2 is the
  // strongest the settings give, and the 0xAB in the top byte must not come through.
  for (const u32 flat : {0x406080u, 0x000000u, 0xFFFFFFu}) {
    const Picture same(64 * 8, flat | 0xAB000000u);
    for (int r = 0; r < 8; ++r) sharpen_row(r, same.data(), out.data(), 64, 8, -0.2f);
    for (const u32 p : out) ASSERT_EQ(p, flat);
  }
  const Picture dark(480 * 272, 0x808080u);  // no channel reaches the threshold: the grid stays 0
  BloomGrid a = make_bloom_grid(), b = make_bloom_grid();
  Picture bloomed(dark.size());
  bloom(dark.data(), bloomed.data(), 480, 272, 1.5f, a, b);
  EXPECT_EQ(bloomed, dark);
  // The grid must hold exact zeros. Grey is about 0.502 and the threshold 0.85, so each cell is
  // multiplied by 0.
  EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return v == 0; }));
}

TEST_F(PostKernels, TheGrainHoldsForOnePresentationAndTheVignetteDarkensTheCorners) {
  const Picture grey(480 * 272, 0x808080u);
  Picture first(grey.size()), again(grey.size()), next(grey.size());
  for (int r = 0; r < 272; ++r) {
    // The first two runs share frame 4 and must be equal; frame 5 must change the grain.
    art_look_row(r, grey.data(), first.data(), 480, 272, 0.5f, 0.4f, 0.5f, false, 4);
    art_look_row(r, grey.data(), again.data(), 480, 272, 0.5f, 0.4f, 0.5f, false, 4);
    art_look_row(r, grey.data(), next.data(), 480, 272, 0.5f, 0.4f, 0.5f, false, 5);
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, next);
  // On flat grey only grain and vignette can part neighbours. Pixels 0, 1 and 480 (the one below)
  // lie in the same grain cell.
  EXPECT_EQ(first[0], first[1]) << "the grain is constant over 2 x 2 cells";
  EXPECT_EQ(first[0], first[480]);
  // White through the light-frame path: the corner keeps about 0.787 of it, the centre all.
  const Picture white(480 * 272, 0xFFFFFFu);
  Picture lit(white.size());
  for (int r = 0; r < 272; ++r) art_look_row(r, white.data(), lit.data(), 480, 272, 0, 0, 0, true, 0);
  // The tolerance covers the grain: at white it is at most about 0.0123, which after the vignette
  // is some 2.5 steps of 255.
  EXPECT_NEAR(static_cast<double>(lit[0] & 0xFF), 0.787 * 255, 3);
  for (int r = 0; r < 272; ++r) art_look_row(r, white.data(), lit.data(), 480, 272, 0, 0, 0, false, 0);
  // Without the light flag white is first dimmed per channel, green by 0.067, and then meets the
  // stronger vignette: 0.532 * 255 * 0.933 is about 127.
  EXPECT_NEAR(static_cast<double>((lit[0] >> 8) & 0xFF), 0.532 * 255 * (1 - 0.067), 4);
}

TEST_F(PostKernels, NarrowPicturesNeverDivideByZeroInTheColumnTable) {
  // The interpolation reads x0 and x0 + 1, so x0 may not pass 238 in a grid of 240 columns. Width
  // 1 gives position 0.5 * 240 - 0.5 = 119.5, so column 119 and a fraction of 0.5; at width 240
  // the last pixel gets column 238 and a fraction of 1.
  for (const int w : {1, 2, 239, 240, 480}) {
    const BloomColumnTable t = bloom_column_table(w);
    for (int i = 0; i < w; ++i) {
      ASSERT_GE(t.x0[i], 0);
      ASSERT_LE(t.x0[i], 238);
      ASSERT_TRUE(std::isfinite(t.fx[i]));
      ASSERT_GE(t.fx[i], 0.0f);
      ASSERT_LE(t.fx[i], 1.0f);
    }
  }
}

TEST_F(PostKernels, ThePoolGivesTheSameBitsAsOneThread) {
  const Picture src = bright_patches(1440, 816, 5);
  // The three steps must run in this order, each reading the finished picture of the one before.
  // The grade writes back into sharpened, which is free once the bloom has read it.
  const auto run = [&](int threads) {
    render_pool().start(threads);
    Picture sharpened(src.size()), out(src.size());
    for_each_row(816, [&](int r) { sharpen_row(r, src.data(), sharpened.data(), 1440, 816, -0.15f); });
    BloomGrid a = make_bloom_grid(), b = make_bloom_grid();
    bloom(sharpened.data(), out.data(), 1440, 816, 0.75f, a, b);
    for_each_row(816, [&](int r) { grade_row(r, out.data(), sharpened.data(), 1440, 0.5f, 0.4f, 0.5f); });
    stop_render_threads();
    return sharpened;
  };
  // One thread sets the reference. Rows may finish in any order with more, so a row that depended
  // on another's output could show here.
  const Picture serial = run(1);
  EXPECT_EQ(run(8), serial);
  EXPECT_EQ(run(3), serial);
}

// Digests of the kernels' pictures as the one-pixel kernels drew them before they ran in lanes:
// every path must keep them. kind 0 is bright patches, 1 random colours.
struct KernelDigests {
  // At 1 x 1 the sharpen and bloom digests agree because neither filter changes a single pixel, so
  // both pictures are the source without its top byte.
  int w, h, kind;
  u32 grade, film, light_film, sharpen, bloom;
};
constexpr KernelDigests kKernelDigests[] = {
    {1, 1, 0, 0xBF8B2C12u, 0x03A6F5F8u, 0x25052008u, 0x96E0C188u, 0x96E0C188u},
    {1, 1, 1, 0x341B59CFu, 0x90393AABu, 0xBCE7262Cu, 0x72D2B7DCu, 0x72D2B7DCu},
    {7, 3, 0, 0x8B09F561u, 0xA3CC0F53u, 0xFC73F0A3u, 0x04427236u, 0x04427236u},
    {7, 3, 1, 0x856346E3u, 0xBB8C7C67u, 0x9CA2990Cu, 0x84F7EE83u, 0xE84CD78Eu},
    {239, 135, 0, 0xB37006BFu, 0xDE1BADC0u, 0x45FBD9FCu, 0xB2CBB13Eu, 0x913EC4BBu},
    {239, 135, 1, 0x35606BA8u, 0x120F0E03u, 0xFE45EFAFu, 0x90AF00B7u, 0x1659656Bu},
    {480, 272, 0, 0x70404060u, 0xD05015AAu, 0xED06409Du, 0xC55AA702u, 0x37F2ADA3u},
    {480, 272, 1, 0x6586DDF2u, 0xEC192927u, 0xF1BA3B3Fu, 0xF84AA63Bu, 0x424D946Eu},
    {1440, 816, 0, 0x87A9407Cu, 0x4671F174u, 0x37843882u, 0x5ECC4298u, 0xAE90C97Du},
    {1440, 816, 1, 0x7C522B80u, 0x250955C9u, 0x5A20EB55u, 0xD07C69F3u, 0x921C9676u},
};

TEST_F(PostKernels, EveryPathKeepsTheOnePixelKernelsBits) {
  for (const PostPath path : runnable_paths()) {
    set_post_path(path);
    for (const KernelDigests& d : kKernelDigests) {
      SCOPED_TRACE(::testing::Message() << "path " << static_cast<int>(path) << ", " << d.w << " x " << d.h
                                        << ", kind " << d.kind);
      // Seed, settings and frame number are part of what the digests record. Changing one of them
      // here changes the pictures, and the table would no longer apply.
      const Picture src = d.kind != 0 ? random_picture(d.w, d.h, 7) : bright_patches(d.w, d.h, 7);
      Picture out(src.size());
      for (int r = 0; r < d.h; ++r) grade_row(r, src.data(), out.data(), d.w, 0.5f, 0.4f, 0.5f);
      EXPECT_EQ(digest(out), d.grade);
      for (int r = 0; r < d.h; ++r) art_look_row(r, src.data(), out.data(), d.w, d.h, 0.5f, 0.4f, 0.5f, false, 9);
      EXPECT_EQ(digest(out), d.film);
      for (int r = 0; r < d.h; ++r) art_look_row(r, src.data(), out.data(), d.w, d.h, 0.5f, 0.4f, 0.5f, true, 9);
      EXPECT_EQ(digest(out), d.light_film);
      // Written out as in the model test, so that the float peak has the same bits as the one
      // behind the digests.
      for (int r = 0; r < d.h; ++r) sharpen_row(r, src.data(), out.data(), d.w, d.h, -1.0f / (8.0f - 3.0f * 0.3f));
      EXPECT_EQ(digest(out), d.sharpen);
      BloomGrid a = make_bloom_grid(), b = make_bloom_grid();
      bloom(src.data(), out.data(), d.w, d.h, 0.75f, a, b);
      EXPECT_EQ(digest(out), d.bloom);
    }
  }
}

// The whole chain (sharpen, bloom, then the grade or the film look) with the combine fused into
// the last pass, on every path and thread count, against the digests of the separate passes.
struct ChainDigests {
  // One digest per ending of the chain. Both start from the same sharpened picture and the same
  // glow.
  int w, h;
  u32 grade, film;
};
constexpr ChainDigests kChainDigests[] = {
    {7, 3, 0x280A8C44u, 0x9AED1492u},
    {480, 272, 0xA849FED1u, 0xF3CB4AB3u},
    {1440, 816, 0x7ED45659u, 0x5707005Au},
};

TEST_F(PostKernels, TheFusedChainKeepsTheSeparatePassesBitsOnEveryPathAndThreadCount) {
  for (const PostPath path : runnable_paths()) {
    set_post_path(path);
    for (const int threads : {1, 3, 8}) {
      render_pool().start(threads);
      for (const ChainDigests& d : kChainDigests) {
        SCOPED_TRACE(::testing::Message() << "path " << static_cast<int>(path) << ", " << threads << " threads, "
                                          << d.w << " x " << d.h);
        const Picture src = bright_patches(d.w, d.h, 5);
        Picture sharpened(src.size()), out(src.size());
        // Sharpening comes first because the glow is gathered from the sharpened picture, not from
        // the source.
        sharpen_picture(src.data(), sharpened.data(), d.w, d.h, -0.15f);
        BloomGrid a = make_bloom_grid(), b = make_bloom_grid();
        // The glow is blurred once, at grid size, and blended with strength 0.75 inside
        // final_pass. The grids stay in scope until both passes are done.
        const Glow glow{bloom_glow(sharpened.data(), d.w, d.h, a, b), 0.75f};
        ColourStep step;
        step.kind = ColourStep::Kind::grade;
        step.grade = {0.5f, 0.4f, 0.5f};
        // The blend and the colour step happen in one pass here, so rounding the blended colour to
        // bytes between them must still have its effect, or the digest of the separate passes
        // would not match.
        final_pass(sharpened.data(), out.data(), d.w, d.h, &glow, step);
        EXPECT_EQ(digest(out), d.grade);
        FilmVignette vignette;
        step.kind = ColourStep::Kind::film;
        step.film = {0.5f, 0.4f, 0.5f, false, 9};
        // vignette keeps the factors that the step uses, so it must live until final_pass returns.
        // The false must agree with the light flag in step.film, or grain and colour would be
        // paired with the other frame kind's vignette.
        step.vignette = film_vignette(vignette, d.w, d.h, false);
        // Second use of the same sharpened picture and glow: had the grade pass altered either,
        // this digest would fail.
        final_pass(sharpened.data(), out.data(), d.w, d.h, &glow, step);
        EXPECT_EQ(digest(out), d.film);
      }
      stop_render_threads();
    }
  }
}

TEST_F(PostKernels, TheVignetteIsKeptUntilTheSizeOrTheFrameKindChanges) {
  FilmVignette kept;
  const float* first = film_vignette(kept, 64, 32, false);
  // The corner is copied by value, because the later calls may rewrite or replace the storage that
  // first points to.
  const float corner = first[0];
  EXPECT_EQ(film_vignette(kept, 64, 32, false), first);
  // Index 16 * 64 + 32 is row 16, column 32, next to the middle of the 64 x 32 picture.
  EXPECT_LT(corner, first[16 * 64 + 32]) << "the corner is darker than the centre";
  film_vignette(kept, 64, 32, true);
  EXPECT_GT(kept.factors[0], corner) << "the light frame's vignette is weaker";
  film_vignette(kept, 30, 10, true);
  // The table holds one factor per pixel, 30 * 10 = 300, and must shrink with the picture too.
  EXPECT_EQ(kept.factors.size(), 300u);
}

}  // namespace
}  // namespace talvok
