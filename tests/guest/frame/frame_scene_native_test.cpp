// TalvokNative run as a child on the frame scene without a window: the scheduled frame dumps
// against their goldens (whose content is checked against the scene's table), the same files
// with 1 and 8 render threads, a schedule with a step, and the GPU statistics line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame_scene.h"
#include "kelprun/env.h"
#include "support/child_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/text_contains.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

using Env = std::vector<std::pair<std::string, std::string>>;

// Runs the scene's program as a child process and holds its output, its PNG dumps and its CSV log
// against numbers derived from frame_scene.h, so a change to the scene's table moves the
// expectations with it. The goldens are first checked against the table pixel by pixel, and the
// later tests then compare dumps with them. Each test passes its own temporary directory, which
// keeps settings and screenshots of separate runs apart. The frames text is a schedule: "1:12" is
// a range, "3:9:3" a range with a step, and "100" a single frame. Extra variables for a test go in
// through more.
ChildResult run_scene(const fs::path& dir, const std::string& threads, const std::string& frames, Env more = {}) {
  Env env = {{"TALVOK_WINDOW", "0"},
             {"TALVOK_CLOCK_BASE", "1262304000"},
             {"TALVOK_SETTINGS_FILE", (dir / "settings.ini").string()},
             {"TALVOK_RENDER_THREADS", threads},
             {"TALVOK_SCREENSHOT_DIR", (dir / "shots").string()},
             {"TALVOK_SCREENSHOT_FRAMES", frames}};
  env.insert(env.end(), more.begin(), more.end());
  return test_support::run_child({FRAME_SCENE_NATIVE_PATH, FRAME_SCENE_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                                 {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES",
                                  "TALVOK_RENDER_SCALE", "TALVOK_GPU_DUMP_FRAME", "TALVOK_GPU_FRAME_LOG",
                                  "TALVOK_GPU_PROFILE"});
}

std::string dump_name(int n) {
  char name[32];
  // Six digits with leading zeros make the names sort in frame order, as the comparison with
  // files_in needs: frame_000009.png comes before frame_000012.png.
  std::snprintf(name, sizeof name, "frame_%06d.png", n);
  return name;
}

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no specified order, so the names are sorted before
  // they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

using test_support::contains;

// The start of the statistics line, cut off before the parts that vary from run to run. With 12
// frames and 3 rendered it reads "GPU: 12 frames, 3 rendered (21 triangles and rectangles, ",
// since records count for rendered frames alone.
std::string gpu_line(int frames, int rendered) {
  return "GPU: " + std::to_string(frames) + " frames, " + std::to_string(rendered) + " rendered (" +
         std::to_string(rendered * FRAME_SCENE_RECORDS_PER_FRAME) + " triangles and rectangles, ";
}

// A picture's pixel as 0xRRGGBB.
unsigned rgb_at(const test_support::PngPicture& p, int x, int y) {
  // Four bytes a pixel, rows from the top. There is no bounds check, so x and y must lie inside
  // the picture; the golden test asserts the size before its first call.
  const std::uint8_t* px = p.pixels.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
  return static_cast<unsigned>(px[0]) << 16 | px[1] << 8 | px[2];
}

// An 8888 scene colour (red in the low byte) as 0xRRGGBB.
constexpr unsigned rgb_of(unsigned colour) {
  // Swaps red and blue and drops alpha: the yellow 0xFF00FFFF becomes 0xFFFF00, and the
  // half-transparent green 0x8000FF00 becomes 0x00FF00.
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

fs::path golden(int n) { return fs::path(FRAME_SCENE_GOLDENS) / dump_name(n); }

TEST(FrameSceneGoldens, EachGoldenShowsItsFrameOfTheScenesTable) {
  constexpr unsigned background = rgb_of(FRAME_SCENE_BACKGROUND), flat = rgb_of(FRAME_SCENE_FLAT_COLOUR);
  constexpr unsigned green = rgb_of(FRAME_SCENE_BLEND_COLOUR);
  for (int n = 1; n <= FRAME_SCENE_FRAMES; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    const auto p = test_support::read_png_rgba(golden(n));
    ASSERT_TRUE(p.has_value()) << golden(n);
    ASSERT_EQ(p->width, FRAME_SCENE_WIDTH);
    ASSERT_EQ(p->height, FRAME_SCENE_HEIGHT);
    // In frame 1 the flat sprite covers x 17 to 64 and y 16 to 47, the blended one x 41 to 88 and
    // y 32 to 63. The probes below sit on both sides of these edges, so a sprite that is one pixel
    // off or left at the previous frame's place fails.
    const int fx = FRAME_SCENE_FLAT_X(n), fy = FRAME_SCENE_FLAT_Y, bx = FRAME_SCENE_BLEND_X(n), by = FRAME_SCENE_BLEND_Y;
    const int w = FRAME_SCENE_SPRITE_WIDTH, h = FRAME_SCENE_SPRITE_HEIGHT;
    EXPECT_EQ(rgb_at(*p, 0, 0), background);
    // The flat sprite's edges, where it moved to this frame.
    EXPECT_EQ(rgb_at(*p, fx, fy), flat);
    EXPECT_EQ(rgb_at(*p, fx - 1, fy), background);
    EXPECT_EQ(rgb_at(*p, fx, fy - 1), background);
    // Row by - 1 is the last one above the blended sprite, so the flat sprite's right edge can be
    // read there without green mixed in.
    EXPECT_EQ(rgb_at(*p, fx + w - 1, by - 1), flat);
    EXPECT_EQ(rgb_at(*p, fx + w, by - 1), background);
    // The blended sprite: red and green over the flat one, blue and green beyond it.
    EXPECT_EQ(rgb_at(*p, bx - 1, by), flat);
    // The first pixel lies over the flat sprite, the opposite corner over the background, since
    // the flat sprite ends 24 pixels before the blended one. Only zero and non-zero channels are
    // checked, because a half blend is not kept exactly by both the 5650 and the 8888 frames.
    const unsigned over_flat = rgb_at(*p, bx, by), over_background = rgb_at(*p, bx + w - 1, by + h - 1);
    EXPECT_TRUE((over_flat >> 16) > 0 && (over_flat >> 8 & 0xFF) > 0 && (over_flat & 0xFF) == 0) << std::hex << over_flat;
    EXPECT_TRUE((over_background >> 16) == 0 && (over_background >> 8 & 0xFF) > 0 && (over_background & 0xFF) > 0)
        << std::hex << over_background;
    EXPECT_NE(over_flat, green);
    EXPECT_EQ(rgb_at(*p, bx + w, by + h - 1), background);
    EXPECT_EQ(rgb_at(*p, bx + w - 1, by + h), background);
    // The depth test keeps the near triangle where the far one lies behind it.
    EXPECT_EQ(rgb_at(*p, FRAME_SCENE_OVERLAP_PIXEL_X, FRAME_SCENE_OVERLAP_PIXEL_Y), rgb_of(FRAME_SCENE_NEAR_COLOUR));
    EXPECT_EQ(rgb_at(*p, FRAME_SCENE_FAR_ONLY_PIXEL_X, FRAME_SCENE_FAR_ONLY_PIXEL_Y), rgb_of(FRAME_SCENE_FAR_COLOUR));
    // The skinned quad reaches where only its bone moved it.
    EXPECT_EQ(rgb_at(*p, FRAME_SCENE_SKINNED_PIXEL_X, FRAME_SCENE_SKINNED_PIXEL_Y), rgb_of(FRAME_SCENE_SKINNED_COLOUR));
  }
}

TEST(FrameSceneNative, EveryFrameDumpEqualsItsGoldenWithOneAndEightRenderThreads) {
  test_support::TempDir dir;
  // TALVOK_WRITE_FRAME_GOLDENS names a folder that gets the dumps instead (to look at them
  // before they replace the goldens; the goldens are kept recompressed, since only their
  // pixels are compared).
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_FRAME_GOLDENS");
  std::vector<std::string> bytes[2];
  for (int run = 0; run < 2; ++run) {
    const std::string threads = run == 0 ? "1" : "8";
    SCOPED_TRACE(threads + " render threads");
    const fs::path run_dir = dir.path() / threads;
    // Each thread count gets its own folder, so the second run cannot overwrite the dumps of the
    // first before they are compared.
    fs::create_directories(run_dir);
    const ChildResult result = run_scene(run_dir, threads, "1:12");
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_TRUE(contains(result.out, "Runtime stopped: All PSP threads have ended")) << result.out;
    // The leading newline ties the match to the start of a line.
    EXPECT_TRUE(contains(result.out, "\n" + gpu_line(FRAME_SCENE_FRAMES, FRAME_SCENE_FRAMES))) << result.out;
    EXPECT_TRUE(contains(result.out, " 12 screenshots written, ")) << result.out;
    for (int n = 1; n <= FRAME_SCENE_FRAMES; ++n) {
      const fs::path dump = run_dir / "shots" / dump_name(n);
      // Collected before the branch below, so that the comparison of the two runs also holds when
      // goldens are being written.
      bytes[run].push_back(test_support::read_file(dump));
      if (write_to) {
        // The folder has to exist already: this overload of copy_file throws when it cannot copy.
        // Both runs copy, and the files of the 8-thread run are the ones that remain.
        fs::copy_file(dump, fs::path(*write_to) / dump_name(n), fs::copy_options::overwrite_existing);
        continue;
      }
      const auto drawn = test_support::read_png_rgba(dump);
      const auto expected = test_support::read_png_rgba(golden(n));
      ASSERT_TRUE(drawn.has_value()) << dump;
      ASSERT_TRUE(expected.has_value()) << golden(n);
      ASSERT_EQ(drawn->width, expected->width);
      ASSERT_EQ(drawn->height, expected->height);
      // Compared inside EXPECT_TRUE so that a mismatch names the frame instead of printing two
      // arrays of 522240 bytes.
      EXPECT_TRUE(drawn->pixels == expected->pixels) << "frame " << n << " differs from its golden";
    }
  }
  // Whole files are compared here, not just pixels, so the PNG encoding must also be the same for
  // both thread counts.
  EXPECT_EQ(bytes[0], bytes[1]) << "the files of 1 and 8 render threads differ";
}

TEST(FrameSceneNative, AScheduleWithAStepDumpsAndRendersOnlyItsFrames) {
  test_support::TempDir dir;
  const ChildResult result = run_scene(dir.path(), "3", "3:9:3");
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  // Equality of the full listing also proves that no unscheduled frame was dumped.
  EXPECT_EQ(files_in(dir.path() / "shots"), (std::vector<std::string>{dump_name(3), dump_name(6), dump_name(9)}));
  // All 12 frames are still counted, while 3 are rendered.
  EXPECT_TRUE(contains(result.out, "\n" + gpu_line(FRAME_SCENE_FRAMES, 3))) << result.out;
  EXPECT_TRUE(contains(result.out, " 3 screenshots written, ")) << result.out;
  // A skipped frame leaves no trace in the next rendered one, because each list begins by clearing
  // colour and depth; frame 6 must match although 4 and 5 were not rendered.
  for (int n : {3, 6, 9}) {
    const auto drawn = test_support::read_png_rgba(dir.path() / "shots" / dump_name(n));
    const auto expected = test_support::read_png_rgba(golden(n));
    ASSERT_TRUE(drawn.has_value() && expected.has_value()) << n;
    EXPECT_TRUE(drawn->pixels == expected->pixels) << "frame " << n << " differs from its golden";
  }
}

// A "[gpu]" line of the draws-by-state table: area in screens, draws, primitives, state.
std::string state_line(double pixels, int draws, int primitives, const std::string& state) {
  char line[256];
  // The area is divided by 480 * 272 = 130560 pixels. A sprite of 48 * 32 = 1536 pixels is 0.0118
  // of a screen and prints as 0.01. The column widths are part of the expected text.
  std::snprintf(line, sizeof line, "[gpu]   %7.2f screens  %5d draws %6d primitives  %s\n",
                pixels / (FRAME_SCENE_WIDTH * FRAME_SCENE_HEIGHT), draws, primitives, state.c_str());
  return line;
}

// Twice the area of a triangle of x, y pairs.
double twice_area(const double (&c)[6]) {
  // The cross product of two edges; its sign depends on the winding, so abs makes either order of
  // corners valid. The near triangle gives 16, an area of 8 square units.
  return std::abs((c[2] - c[0]) * (c[5] - c[1]) - (c[3] - c[1]) * (c[4] - c[0]));
}

TEST(FrameSceneNative, TheDumpFrameTablesItsDrawsByStateLargestAreaFirst) {
  test_support::TempDir dir;
  // Dumps frame 2, whose clear and flat sprite come before its own blend command. They still show
  // the factors 2/3 with blending off, because the setting made in frame 1 persists in the GE.
  const ChildResult result = run_scene(dir.path(), "2", "1:12", {{"TALVOK_GPU_DUMP_FRAME", "2"}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  // Screen areas from the scene's table: view-space areas grow by (focal / distance) squared.
  constexpr double near_scale = FRAME_SCENE_FOCAL / -static_cast<double>(FRAME_SCENE_NEAR_Z);
  constexpr double far_scale = FRAME_SCENE_FOCAL / -static_cast<double>(FRAME_SCENE_FAR_Z);
  const double near_corners[6] = FRAME_SCENE_NEAR_CORNERS, far_corners[6] = FRAME_SCENE_FAR_CORNERS;
  // The tilted quad: its left corners at the model's depth, the right ones moved by bone 1.
  constexpr double left_z = FRAME_SCENE_SKINNED_Z, right_z = FRAME_SCENE_SKINNED_Z + FRAME_SCENE_BONE_SHIFT_Z;
  constexpr double right = FRAME_SCENE_SKINNED_RIGHT + FRAME_SCENE_BONE_SHIFT_X;
  // Leaves out the screen's centre and the y flip, as moving or mirroring a shape does not change
  // its area.
  const auto screen = [](double v, double z) { return FRAME_SCENE_FOCAL * v / -z; };
  // The two halves follow the strip's order of vertices. The quad is tilted, so no single scale
  // fits it and each corner is projected at its own depth.
  const double quad_lower[6] = {screen(FRAME_SCENE_SKINNED_LEFT, left_z), screen(FRAME_SCENE_SKINNED_BOTTOM, left_z),
                                screen(right, right_z), screen(FRAME_SCENE_SKINNED_BOTTOM, right_z),
                                screen(FRAME_SCENE_SKINNED_LEFT, left_z), screen(FRAME_SCENE_SKINNED_TOP, left_z)};
  const double quad_upper[6] = {screen(right, right_z), screen(FRAME_SCENE_SKINNED_BOTTOM, right_z),
                                screen(FRAME_SCENE_SKINNED_LEFT, left_z), screen(FRAME_SCENE_SKINNED_TOP, left_z),
                                screen(right, right_z), screen(FRAME_SCENE_SKINNED_TOP, right_z)};
  // The sum is about 9248 + 20230 + 3006 + 2404 = 34888 pixels, 0.27 screens. Triangles count in
  // full, with the part hidden by the depth test included.
  const double three_d = twice_area(near_corners) / 2 * near_scale * near_scale +
                         twice_area(far_corners) / 2 * far_scale * far_scale + twice_area(quad_lower) / 2 +
                         twice_area(quad_upper) / 2;
  const double sprite = FRAME_SCENE_SPRITE_WIDTH * FRAME_SCENE_SPRITE_HEIGHT;
  const std::string tests = " | alpha test off f0 ref 0 | depth ";
  // One contiguous text, so the order of the rows is checked too: 1.00, 0.27, then two sprites of
  // equal area, in the order they were drawn. The 3D row has 3 draws but 4 primitives because the
  // strip holds two triangles.
  const std::string expected =
      "\n[gpu] frame 2 draws by state, largest area first:\n" +
      state_line(FRAME_SCENE_WIDTH * FRAME_SCENE_HEIGHT, 1, 1,
                 "2D clear tex 0x0 func 0 nearest" + tests + "off+write | blend off 0/2/3 | flat") +
      state_line(three_d, 3, 4, "3D draw tex 0x0 func 0 nearest" + tests + "test+write | blend off 0/2/3 | flat") +
      state_line(sprite, 1, 1, "2D draw tex 0x0 func 0 nearest" + tests + "off | blend off 0/2/3 | flat") +
      state_line(sprite, 1, 1, "2D draw tex 0x0 func 0 nearest" + tests + "off | blend on 0/2/3 | flat");
  EXPECT_TRUE(contains(result.out, expected)) << expected << "\n" << result.out;
  // The first and the last occurrence are at the same place, so the heading appears once in the
  // output.
  EXPECT_EQ(result.out.find("draws by state"), result.out.rfind("draws by state")) << "one frame's table";
}

// Splits on newlines and commas, without support for quoted fields. Empty text gives no rows, a
// final newline adds no extra row, and an empty line gives a row with one empty field.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // With no further newline, end is npos and the huge count is clipped by substr to the rest of
    // the text.
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t comma = line.find(',', from);
      // The field is stored before the loop tests for the last comma, so n commas give n + 1
      // fields and a trailing comma gives an empty last one.
      fields.push_back(line.substr(from, comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

TEST(FrameSceneNative, TheFrameLogAndTheExitReportCountTheScenesDrawsAtRenderScale2) {
  test_support::TempDir dir;
  const fs::path log = dir.path() / "frames.csv";
  const ChildResult result = run_scene(dir.path(), "4", "1:12",
                                       {{"TALVOK_RENDER_SCALE", "2"},
                                        {"TALVOK_GPU_FRAME_LOG", log.string()},
                                        {"TALVOK_GPU_PROFILE", "1"},
                                        {"TALVOK_GE_STATS", "1"}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  const auto rows = csv_rows(test_support::read_file(log));
  // One header and twelve frames. It is an ASSERT because the loop below indexes rows by frame
  // number, with row 0 as the header.
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(FRAME_SCENE_FRAMES + 1));
  ASSERT_EQ(rows[0].size(), 20u);
  EXPECT_EQ(rows[0][0], "frame");
  EXPECT_EQ(rows[0][16], "blend_modes");
  // 48 * 32 pixels times 2 * 2 for the scale, 6144.
  constexpr int sprite_pixels = FRAME_SCENE_SPRITE_WIDTH * FRAME_SCENE_SPRITE_HEIGHT * 4;  // at scale 2
  for (int n = 1; n <= FRAME_SCENE_FRAMES; ++n) {
    const std::vector<std::string>& row = rows[n];
    SCOPED_TRACE("frame " + std::to_string(n));
    ASSERT_EQ(row.size(), 20u);
    EXPECT_EQ(row[0], std::to_string(n));
    // Six draws make seven records, as the strip splits into two triangles; the vertices are 6 + 6
    // + 4 = 16.
    EXPECT_EQ(row[6], std::to_string(FRAME_SCENE_DRAWS_PER_FRAME)) << "draws";
    EXPECT_EQ(row[7], "1") << "blended draws";
    EXPECT_EQ(row[8], std::to_string(FRAME_SCENE_RECORDS_PER_FRAME)) << "triangles and rectangles";
    EXPECT_EQ(row[9], std::to_string(FRAME_SCENE_VERTICES_PER_FRAME)) << "vertices";
    EXPECT_EQ(row[12], "0") << "pixels textured";
    EXPECT_EQ(row[13], std::to_string(sprite_pixels)) << "pixels blended";
    EXPECT_EQ(row[15], "1") << "flushes";
    EXPECT_EQ(row[16], "0/2/3x1") << "blend modes";
    // total_ms is the sum of the draw, raster and surface times.
    EXPECT_NEAR(std::stod(row[1]), std::stod(row[2]) + std::stod(row[3]) + std::stod(row[4]), 0.0015);
  }
  EXPECT_EQ(rows[1][18], "0.000") << "no wall time before the first line";

  const std::string& out = result.out;
  // Two colour surfaces, one for each framebuffer, share a single depth surface, since each frame
  // sets the same depth address.
  EXPECT_TRUE(contains(out, "\n  render scale 2 (960x544): 2 colour and 1 depth surfaces, ")) << out;
  EXPECT_TRUE(contains(out, "\n  per rendered frame: " + std::to_string(FRAME_SCENE_DRAWS_PER_FRAME) + " primitives, " +
                                std::to_string(FRAME_SCENE_VERTICES_PER_FRAME) + " vertices, "))
      << out;
  EXPECT_TRUE(contains(out, " us rasterizing on 4 threads, ")) << out;
  EXPECT_TRUE(contains(out, "\n  profile, us per rendered frame: draw calls ")) << out;
  EXPECT_TRUE(contains(out, " wall in 1 flushes, ")) << out;
  // The census, from the scene's table: rectangles, triangles and one strip a frame.
  const std::string frames = std::to_string(FRAME_SCENE_FRAMES);
  // Types 3, 4 and 6 are triangles, strip and rectangles. Over 12 frames the line reads 3:24/72
  // 4:12/48 6:36/72.
  EXPECT_TRUE(contains(out, "\nGE primitives (type: draws/vertices): 3:" + std::to_string(2 * FRAME_SCENE_FRAMES) + "/" +
                                std::to_string(6 * FRAME_SCENE_FRAMES) + " 4:" + frames + "/" +
                                std::to_string(4 * FRAME_SCENE_FRAMES) + " 6:" + std::to_string(3 * FRAME_SCENE_FRAMES) +
                                "/" + std::to_string(6 * FRAME_SCENE_FRAMES) + "\n"))
      << out;
  // The words are the scene's VERTEX_3D, VERTEX_SKINNED and VERTEX_2D; the clear's rectangle
  // counts among the 36 draws of the last.
  EXPECT_TRUE(contains(out, "\nGE vertex types (word: draws): 0x0000019C:" + std::to_string(2 * FRAME_SCENE_FRAMES) +
                                " 0x0000479C:" + frames + " 0x0080019C:" + std::to_string(3 * FRAME_SCENE_FRAMES) + "\n"))
      << out;
  // Of the six draws a frame, the clear is counted apart, leaving 60 untextured and 12 in clear
  // mode.
  EXPECT_TRUE(contains(out, "\nGE textured draws by format:; untextured " + std::to_string(5 * FRAME_SCENE_FRAMES) +
                                ", clear-mode " + frames + ", block transfers 0\n"))
      << out;
  // Six frames go to each format with six draws apiece, 36 draws for each.
  EXPECT_TRUE(contains(out, "\nGE framebuffer formats (format: draws): 0:" + std::to_string(3 * FRAME_SCENE_FRAMES) +
                                " 3:" + std::to_string(3 * FRAME_SCENE_FRAMES) + "\n"))
      << out;
  EXPECT_TRUE(contains(out, "\nGE feature | combination: 2D | blend: eq 0 src 2 dst 3 | alpha test: off | texture: off | " +
                                frames + "\n"))
      << out;
}

TEST(FrameSceneNative, WithoutARenderedFrameTheLogHasItsHeaderAndTheReportNoTimes) {
  test_support::TempDir dir;
  const fs::path log = dir.path() / "frames.csv";
  // Frame 100 lies beyond the scene's twelve, so the program runs to its end with nothing
  // rendered, and the report has no frames to average over.
  const ChildResult result =
      run_scene(dir.path(), "2", "100", {{"TALVOK_GPU_FRAME_LOG", log.string()}, {"TALVOK_GPU_PROFILE", "1"}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_TRUE(contains(result.out, "\n" + gpu_line(FRAME_SCENE_FRAMES, 0))) << result.out;
  EXPECT_FALSE(contains(result.out, "per rendered frame")) << result.out;
  EXPECT_FALSE(contains(result.out, "  render scale ")) << result.out;
  // The single row is the header, which is written even when no frame follows.
  EXPECT_EQ(csv_rows(test_support::read_file(log)).size(), 1u);
}

}  // namespace
