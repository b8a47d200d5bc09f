// The graphics passes drawn by the presenter (sharpening, bloom, ambient occlusion, the grades)
// against a double-precision model of them: gradients, edges, a checker with bright dots and a
// kept surface over a depth ramp, each with grades 0 to 3 and effects 1, 2, 4 and 7. Each
// screenshot channel lies within 2/255 of the model.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "graphics_model.h"
#include "present/present.h"
#include "presenter_fixture.h"

namespace talvok {
namespace {

using test_model::PixelRange;
using test_model::PresentInput;
using test_model::Rgb;

constexpr int kWidth = 480;
constexpr int kHeight = 272;

struct Shot {
  std::string path;
  std::vector<u8> rgb;
  int width = 0;
  int height = 0;
};
Shot last_shot;
u64 frame = 0;
bool light_frame = false;

bool keep_shot(const std::string& path, const u8* rgb, int width, int height) {
  last_shot.path = path;
  last_shot.rgb.assign(rgb, rgb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  last_shot.width = width;
  last_shot.height = height;
  return true;
}

// A scene: the picture as the pass reads it, and how it reaches the presenter. Its picture is
// `scale` times the shown 480 x 272.
struct Scene {
  std::string name;
  int scale = 1;
  std::vector<Rgb> picture;
  std::vector<u32> cpu;      // 0xAARRGGBB; empty when shown from a surface
  std::vector<u16> surface;  // 5551 words, red low
  std::vector<u16> depth;    // empty without a depth surface
  int width() const { return kWidth * scale; }
  int height() const { return kHeight * scale; }
};

// A colour at a place in shown pixels (fractions between them at a larger scale).
using Shade = std::function<Rgb(double x, double y)>;

// Calls the function for each picture pixel with its place in shown pixels.
template <typename F>
void for_each_place(const Scene& s, F f) {
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) f(static_cast<double>(x) / s.scale, static_cast<double>(y) / s.scale);
  }
}

// A CPU picture at eight bits a channel.
Scene cpu_scene(const std::string& name, int scale, const Shade& shade) {
  Scene s{name, scale, {}, {}, {}, {}};
  for_each_place(s, [&](double x, double y) {
    const Rgb c = shade(x, y);
    const auto byte = [](double v) { return static_cast<u32>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    const u32 r = byte(c.r), g = byte(c.g), b = byte(c.b);
    s.cpu.push_back(0xFF000000u | r << 16 | g << 8 | b);
    s.picture.push_back({r / 255.0, g / 255.0, b / 255.0});
  });
  return s;
}

// White dots of 4 x 4 every 32 pixels, which the bloom's bright pass keeps.
bool on_dot(double x, double y) {
  const int ix = static_cast<int>(x) % 32, iy = static_cast<int>(y) % 32;
  return ix >= 14 && ix < 18 && iy >= 14 && iy < 18;
}

Scene gradients(int scale = 1) {
  return cpu_scene("gradients", scale, [](double x, double y) {
    return Rgb{x / (kWidth - 1.0), y / (kHeight - 1.0), (x + y) / (kWidth + kHeight - 2.0)};
  });
}

// Rectangle outlines and a disc at up to 0.6, below the bloom's threshold.
Scene edges() {
  return cpu_scene("edges", 1, [](double x, double y) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const bool frame_line = (ix % 60 == 5 || iy % 40 == 7) && (ix / 60 + iy / 40) % 2 == 0;
    const double dx = x - 300, dy = y - 140;
    const bool disc = dx * dx + dy * dy < 70 * 70;
    if (frame_line) return Rgb{0.6, 0.55, 0.5};
    return disc ? Rgb{0.45, 0.1, 0.05} : Rgb{0.05, 0.08, 0.12};
  });
}

Scene checker() {
  return cpu_scene("checker", 1, [](double x, double y) {
    if (on_dot(x, y)) return Rgb{1, 1, 1};
    return ((static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2 == 0) ? Rgb{0.2, 0.25, 0.3} : Rgb{0.3, 0.2, 0.15};
  });
}

// A kept surface over a depth ramp with a raised box: occlusion darkens the ground beside it.
Scene depth_ramp(int scale = 1) {
  Scene s{"depth ramp", scale, {}, {}, {}, {}};
  for_each_place(s, [&s](double x, double y) {
    const bool dot = on_dot(x, y);
    const int r = dot ? 31 : 8 + static_cast<int>(x * 16 / kWidth), g = dot ? 31 : 10 + static_cast<int>(y * 12 / kHeight),
              b = dot ? 31 : 12;
    s.surface.push_back(static_cast<u16>(0x8000 | r | g << 5 | b << 10));
    s.picture.push_back({r / 31.0, g / 31.0, b / 31.0});
    const bool box = x >= 180 && x < 300 && y >= 90 && y < 190;
    const bool empty = y < 12;  // no depth drawn there
    s.depth.push_back(static_cast<u16>(empty ? 0 : 4000 + std::lround(x * 40 + y * 25) + (box ? 300 : 0)));
  });
  return s;
}

struct GradeSetup {
  int grade;
  bool graphics;
  bool alt_art;
  bool light;
  bool host_screen = false;
};
constexpr GradeSetup kGrades[] = {
    {0, false, false, false}, {1, true, true, false}, {2, true, true, true}, {3, true, false, false}};

class GraphicsPasses : public Presenter {
 protected:
  void SetUp() override {
    setenv("TALVOK_VULKAN_SHOTS", "shots:0:1000000000:1", 1);
    Presenter::SetUp();
    vulkan_set_shot_writer(keep_shot);
    vulkan_set_frame_number_source([] { return frame; });
    vulkan_set_light_frame_source([] { return light_frame; });
  }
  void TearDown() override {
    Presenter::TearDown();
    vulkan_set_shot_writer(nullptr);
    vulkan_set_frame_number_source(nullptr);
    vulkan_set_light_frame_source(nullptr);
    unsetenv("TALVOK_VULKAN_SHOTS");
    light_frame = false;
  }

  // Presents the scene and compares the shot with the model; the number of channels further.
  int present_and_compare(const Scene& scene, const GradeSetup& setup, u32 effects) {
    GraphicsSettings settings;
    settings.graphics = setup.graphics;
    settings.graphics_sharpen = (effects & 1) != 0 ? 60 : 0;
    settings.graphics_bloom = (effects & 2) != 0 ? 80 : 0;
    settings.graphics_occlusion = (effects & 4) != 0;
    vulkan_set_graphics(settings);
    vulkan_set_alt_art(setup.alt_art);
    light_frame = setup.light;
    const std::vector<u32> black(scene.picture.size(), 0xFF000000u);
    const u32* pixels = scene.cpu.empty() ? black.data() : scene.cpu.data();
    if (scene.cpu.empty()) vulkan_show_surface(0x04000000, pixels);
    ++frame;
    last_shot = Shot{};
    const int w = scene.width(), h = scene.height();
    EXPECT_TRUE(setup.host_screen ? vulkan_present_host_screen(pixels, w, h, 0, 0, kWidth, kHeight)
                                  : vulkan_present(pixels, w, h, 0, 0, kWidth, kHeight));
    EXPECT_EQ(last_shot.width, kWidth);
    EXPECT_EQ(last_shot.height, kHeight);
    if (last_shot.width != kWidth || last_shot.height != kHeight) return -1;

    PresentInput input;
    input.width = scene.width();
    input.height = scene.height();
    input.shown_width = kWidth;
    input.shown_height = kHeight;
    input.picture = scene.picture;
    for (const u16 d : scene.depth) input.depth.push_back(d);
    input.grade = setup.grade;
    // The light frame runs no effects; a CPU picture has no depth to occlude.
    const bool passes = setup.graphics && (setup.grade == 1 || setup.grade == 3);
    input.effects = passes ? effects : 0;
    input.seed = vulkan_state().present_index;
    input.sharpen = settings.graphics_sharpen / 100.0;
    input.bloom = settings.graphics_bloom / 100.0;
    input.occlusion = settings.graphics_occlusion ? 1.0 : 0.0;
    if (passes) {
      input.contrast = settings.graphics_contrast / 100.0;
      input.saturation = settings.graphics_saturation / 100.0;
      input.warmth = settings.graphics_warmth / 100.0;
    }
    const std::vector<PixelRange> model = test_model::model_present(input);
    int further = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const double low[3] = {model[i].low.r, model[i].low.g, model[i].low.b};
      const double high[3] = {model[i].high.r, model[i].high.g, model[i].high.b};
      for (int k = 0; k < 3; ++k) {
        const double shown = last_shot.rgb[static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(k)];
        if (shown < low[k] * 255 - 2 || shown > high[k] * 255 + 2) {
          if (further == 0) {
            ADD_FAILURE() << scene.name << " grade " << setup.grade << " effects " << effects << ": pixel ("
                          << i % kWidth << ", " << i / kWidth << ") channel " << k << " shows " << shown
                          << ", the model " << low[k] * 255 << " to " << high[k] * 255;
          }
          ++further;
        }
      }
    }
    return further;
  }

  void upload_surface(Scene& scene) {
    NativeFrameJob job;  // no draws: the surfaces are filled from the pixels and kept
    job.width = scene.width();
    job.height = scene.height();
    job.colour_pixels = scene.surface.data();
    job.depth_pixels = scene.depth.data();
    job.colour_surface = 0x04000000;
    job.depth_surface = 0x04088000;
    job.colour_upload = job.depth_upload = true;
    ASSERT_TRUE(vulkan_draw_native(job));
  }
};

TEST_F(GraphicsPasses, EveryGradeAndEffectMatchesTheModel) {
  ASSERT_TRUE(vulkan_state().swapchain_transfer_src) << "the shots read the swapchain";
  std::vector<Scene> scenes = {gradients(), edges(), checker(), depth_ramp()};
  upload_surface(scenes.back());
  for (const Scene& scene : scenes) {
    for (const GradeSetup& setup : kGrades) {
      for (const u32 effects : {1u, 2u, 4u, 7u}) {
        EXPECT_EQ(present_and_compare(scene, setup, effects), 0) << scene.name << " " << setup.grade << " " << effects;
      }
    }
  }
}

// Each pass changes its scene by more than the comparison's 2/255, so the comparison above
// shows that the device ran it: sharpening beside an edge, the glow beside a dot, occlusion
// beside the raised box (none where no depth was drawn), the light grade's vignette.
TEST(GraphicsModel, EachPassChangesItsSceneBeyondTheTolerance) {
  // With no tuning the grade itself keeps the colours.
  const auto model = [](const Scene& scene, int grade, u32 effects) {
    PresentInput input;
    input.width = kWidth;
    input.height = kHeight;
    input.picture = scene.picture;
    for (const u16 d : scene.depth) input.depth.push_back(d);
    input.grade = grade;
    input.effects = effects;
    input.sharpen = 0.6;
    input.bloom = 0.8;
    input.occlusion = 1;
    return test_model::model_present(input);
  };
  const auto at = [](int x, int y) { return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x); };
  constexpr double kBeyond = 4 / 255.0;
  const Scene lines = edges();
  EXPECT_LT(model(lines, 3, 1)[at(6, 16)].high.g, model(lines, 3, 0)[at(6, 16)].low.g - kBeyond);
  const Scene ramp = depth_ramp();
  const std::vector<PixelRange> plain = model(ramp, 3, 0), bloomed = model(ramp, 3, 2), occluded = model(ramp, 3, 4);
  EXPECT_GT(bloomed[at(19, 16)].low.g, plain[at(19, 16)].high.g + kBeyond);
  EXPECT_LT(occluded[at(176, 140)].high.g, plain[at(176, 140)].low.g - kBeyond);
  EXPECT_EQ(occluded[at(100, 5)].low.g, plain[at(100, 5)].low.g);
  EXPECT_LT(model(ramp, 2, 0)[at(1, 1)].high.g, plain[at(1, 1)].low.g - kBeyond);
}

// A host screen is never graded, even under the alternate art, and its shot takes the graphics'
// prefix.
TEST_F(GraphicsPasses, AHostScreenUnderTheAlternateArtIsShownPlain) {
  const Scene scene = checker();
  EXPECT_EQ(present_and_compare(scene, {0, true, true, false, true}, 7), 0);
  EXPECT_EQ(std::filesystem::path(last_shot.path).filename().string(), "enhanced_" + std::to_string(frame) + ".png");
}

// Render-scale 3 frames shown at 480 x 272: averaged over their footprint, sharpened from
// sampled neighbours, the bloom's bright pass stepping six pixels, occlusion at three times the
// radii.
TEST_F(GraphicsPasses, AScaleThreeFrameMatchesTheModel) {
  Scene surface = depth_ramp(3);
  upload_surface(surface);
  for (const Scene& scene : {gradients(3), surface}) {
    for (const GradeSetup& setup : kGrades) {
      for (const u32 effects : {1u, 2u, 4u, 7u}) {
        EXPECT_EQ(present_and_compare(scene, setup, effects), 0) << scene.name << " " << setup.grade << " " << effects;
      }
    }
  }
}

TEST_F(GraphicsPasses, PicturesWithThePassesAreTimedInTheirOwnRow) {
  if (vulkan_state().timestamp_pool == VK_NULL_HANDLE) GTEST_SKIP() << "the device has no timestamps";
  Scene scene = checker();
  reset_picture_gpu_time();
  for (int i = 0; i < 3; ++i) present_and_compare(scene, kGrades[3], 7);  // with the passes
  for (int i = 0; i < 2; ++i) present_and_compare(scene, kGrades[0], 7);  // without
  present_and_compare(scene, kGrades[3], 7);  // reads the last one's stamps
  EXPECT_EQ(picture_gpu_time(1).pictures, 3u);
  EXPECT_EQ(picture_gpu_time(0).pictures, 2u);
  EXPECT_GT(picture_gpu_time(1).before_ms, 0.0) << "the bloom is drawn before the picture's pass";
  ::testing::internal::CaptureStdout();
  vulkan_stop();
  const std::string lines = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(lines.find("Vulkan GPU time a picture, without (2 pictures): "), std::string::npos) << lines;
  EXPECT_NE(lines.find("Vulkan GPU time a picture, with the graphics (3 pictures): "), std::string::npos) << lines;
}

}  // namespace
}  // namespace talvok
