// The benchmark's scenes: they load, and scene A (full-screen perspective layers, bilinear,
// blended, depth-tested) draws the same bits on every span path and thread count.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/draw_scene_file.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

// What one run leaves behind; runs on different span paths are compared through it.
struct DrawnScene {
  std::vector<kelprun::u8> colour;
  std::vector<kelprun::u16> depth;
  RasterCounters counters;
};

// Draws the scene into fresh buffers with the given span paths and thread count. The aimed states
// point into the two vectors, so these must be sized first and not resized until drawing is done.
DrawnScene draw(const test_support::DrawSceneFile& scene, int scale, const SpanPaths& paths, int threads) {
  DrawnScene d;
  const std::size_t pixels = static_cast<std::size_t>(scene.width) * scale * scene.height * scale;
  // A colour other than zero gives the blended layers something to read from the target.
  d.colour.assign(pixels * (scene.format == 3 ? 4 : 2), 0x33);
  d.depth.assign(pixels, 0);
  test_support::AimedScene aimed = test_support::aim_draw_scene(scene, d.colour.data(), d.depth.data(), scale);
  for (DrawState& s : aimed.states) set_span_flags(s, paths);
  // The totals are shared by the whole process, so an earlier run's counts have to be cleared.
  raster_totals().reset();
  render_pool().start(threads);
  RasterStatistics statistics;
  soft_render_draws(aimed.draws, aimed.states, statistics);
  // The threads are stopped before the totals are read, so no drawing is under way by then.
  stop_render_threads();
  d.counters = raster_totals().counters();
  return d;
}

TEST(SceneFiles, SceneADrawsTheSameOnEveryPathAndThreadCount) {
  std::string error;
  const auto scene = test_support::load_draw_scene(TALVOK_BENCH_SCENES "/scene_a.txt", &error);
  ASSERT_TRUE(scene.has_value()) << error;
  EXPECT_EQ(scene->draws.size(), 16u);
  const CpuFeatures cpu = probe_cpu_features();
  // The reference uses neither the four-, eight- nor sixteen-wide spans, on one thread.
  const DrawnScene one = draw(*scene, 1, SpanPaths{false, false, cpu.sse41, false}, 1);
  // The 16 records write 8 screens of 130560 pixels, so a layer is two records and their shared
  // edge is not written twice.
  EXPECT_EQ(one.counters.pixels_written, 8u * 480 * 272) << "every layer covers the screen once";
  struct Case {
    bool sixteen, eight, four;
    int threads;
  } cases[] = {{false, true, false, 1}, {false, false, true, 1}, {false, true, false, 8},
               {false, false, true, 3}, {true, true, false, 1},  {true, true, false, 8}};
  for (const Case& c : cases) {
    // Running a path the processor lacks would stop the test on an illegal instruction.
    if ((c.sixteen && !cpu.avx512) || (c.eight && !cpu.avx2) || (c.four && !cpu.sse41)) {
      GTEST_LOG_(INFO) << "the processor lacks a span path; skipped";
      continue;
    }
    // SpanPaths takes eight, four, sse41, sixteen, which is not the order of the fields in Case.
    const DrawnScene wide = draw(*scene, 1, SpanPaths{c.eight, c.four, cpu.sse41, c.sixteen}, c.threads);
    EXPECT_EQ(wide.colour, one.colour) << c.sixteen << c.eight << c.four << c.threads;
    EXPECT_EQ(wide.depth, one.depth);
    EXPECT_EQ(wide.counters.pixels_tested, one.counters.pixels_tested);
    EXPECT_EQ(wide.counters.pixels_written, one.counters.pixels_written);
    EXPECT_EQ(wide.counters.pixels_blended, one.counters.pixels_blended);
    // Equal pixels would prove little if the wide path had hardly run, so more than nine tenths of
    // the tested pixels must have gone through it.
    EXPECT_GT(wide.counters.wide_pixels, wide.counters.pixels_tested * 9 / 10);
  }
}

TEST(SceneFiles, SceneBIsSceneAOnAn8888Target) {
  const auto a = test_support::load_draw_scene(TALVOK_BENCH_SCENES "/scene_a.txt");
  const auto b = test_support::load_draw_scene(TALVOK_BENCH_SCENES "/scene_b.txt");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->format, 1);
  EXPECT_EQ(b->format, 3);
  ASSERT_EQ(a->draws.size(), b->draws.size());
  for (std::size_t i = 0; i < a->draws.size(); ++i) {
    // The vertices are compared as bytes, so even 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(&a->draws[i].vertices, &b->draws[i].vertices, sizeof a->draws[i].vertices), 0) << i;
  }
  const DrawnScene drawn = draw(*b, 1, SpanPaths{}, 4);
  EXPECT_EQ(drawn.counters.pixels_written, 8u * 480 * 272);
}

TEST(SceneFiles, LinesItCannotReadAreRefusedWithTheirNumber) {
  const char* cases[] = {"target width=x", "state s nonsense=1", "record nostate triangle 1 2 3",
                         "texture t missing.png", "frobnicate", "state s textured=1\nrecord s triangle 1 2 3"};
  for (const char* text : cases) {
    // The same file name is reused for each case; the stream is a temporary, so the text is
    // written and closed before the loader opens it.
    const auto path = std::filesystem::temp_directory_path() / "talvok_scene_refusal.txt";
    { std::ofstream(path) << text << "\n"; }
    std::string error;
    EXPECT_FALSE(test_support::load_draw_scene(path, &error).has_value()) << text;
    // The message has to carry the file name followed by a colon, the place where the line number
    // goes.
    EXPECT_NE(error.find("talvok_scene_refusal.txt:"), std::string::npos) << error;
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace talvok
