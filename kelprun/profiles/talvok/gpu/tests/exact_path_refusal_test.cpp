// Which flushes the 2D exact path takes, and the reason words of the first condition that rules
// one out, in the order they are tested.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "raster_fixture.h"
#include "talvok/gpu/exact_2d_path.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/settings/settings_state.h"

namespace talvok {
namespace {

using raster_test::vertex;

// Sets up a state in which the exact path takes the list, so that each case can break one
// condition and read the reason.
class ExactRefusal : public ::testing::Test {
 protected:
  // The reset comes first because the lines after it write into the same global state.
  void SetUp() override {
    reset_gpu_state();
    settings_.live.render_scale = 1;
    // The state keeps a pointer to this fixture's record, so a case that changes settings_ is seen
    // at once.
    gpu_state().captures.settings = &settings_;
    // An explicit value keeps the environment variable out of these cases; the last test clears it
    // to reach that reading.
    gpu_state().vulkan.exact_scale = 2;
  }
  void TearDown() override { reset_gpu_state(); }

  // A list of a clear and a 5551 sprite, then the change; the refusal of it.
  std::string refusal(const std::function<void(DrawState& clear, DrawState& sprite)>& change) {
    // The list is built anew on each call. The last argument of each rectangle below is its index
    // into states: 0 for the clear, 1 for the sprite.
    FrameDrawLists lists;
    DrawState clear, sprite;
    clear.target.format = sprite.target.format = 1;
    clear.flags.clear = 1;
    sprite.flags.textured = 1;
    sprite.texture.texture_scale = 1;
    // The change has to run before the two states are copied into the list.
    change(clear, sprite);
    lists.states = {clear, sprite};
    lists.draws.append(raster_test::rectangle(vertex(0, 0), vertex(480, 272), 0));
    lists.draws.append(raster_test::rectangle(vertex(0, 0), vertex(16, 16), 1));
    // Null means that the path takes the list; it becomes an empty string so that the cases can
    // compare text.
    const char* reason = exact_path_refusal(lists);
    return reason != nullptr ? reason : "";
  }

  SettingsState settings_;
};

TEST_F(ExactRefusal, TheFirstConditionThatFailsNamesTheReason) {
  struct Case {
    const char* name;
    // The change edits the two draw states; before edits the settings or the global state and runs
    // ahead of it.
    std::function<void(DrawState&, DrawState&)> change;
    std::function<void()> before;
    const char* reason;
  };
  const auto none = [] {};
  const auto keep = [](DrawState&, DrawState&) {};
  // A render scale equal to the exact scale, 2, is still taken; 3 is above it. Clears are let
  // through with 3D and depth flags but not with another format, and an HD texture only counts
  // while the draw is textured.
  const std::vector<Case> cases = {
      {"plain 2D", keep, none, ""},
      {"scale 2", keep, [this] { settings_.live.render_scale = 2; }, ""},
      {"scale 3", keep, [this] { settings_.live.render_scale = 3; }, "the render scale being above the exact path's"},
      {"60 fps and scale 3 (the scale first)",
       keep,
       [this] {
         // Both conditions fail here, and the scale's reason must win because it is tested first.
         settings_.live.render_scale = 3;
         gpu_state().in_between.in_between_active = true;
       },
       "the render scale being above the exact path's"},
      {"60 fps", keep, [] { gpu_state().in_between.in_between_active = true; },
       "60 fps being on: the in-between pictures are the GPU's own rasterizer's"},
      {"software drew before", keep, [] { gpu_state().vulkan.render_path_flags = 2; },
       "the frame's earlier draws were not plain 2D"},
      {"the native path drew before", keep, [] { gpu_state().vulkan.render_path_flags = 4; },
       "the frame's earlier draws were not plain 2D"},
      {"the exact path drew before", keep, [] { gpu_state().vulkan.render_path_flags = 1; }, ""},
      {"a 5650 clear", [](DrawState& c, DrawState&) { c.target.format = 0; }, none, "a framebuffer that is not 5551"},
      {"3D", [](DrawState&, DrawState& s) { s.flags.perspective = 1; }, none, "3D draws"},
      {"a 3D clear", [](DrawState& c, DrawState&) { c.flags.perspective = c.flags.depth_test = 1; }, none, ""},
      {"3D before a depth test (draw order)",
       [](DrawState& c, DrawState& s) {
         // Without the clear flag the first draw's depth test counts. It is reported ahead of the
         // second draw's 3D, so the list is walked draw by draw, not condition by condition.
         c.flags.clear = 0;
         c.flags.depth_test = 1;
         s.flags.perspective = 1;
       },
       none, "2D draws with a depth test"},
      {"bilinear", [](DrawState&, DrawState& s) { s.texture.bilinear = 1; }, none, "2D draws with bilinear filtering"},
      {"HD", [](DrawState&, DrawState& s) { s.texture.hd = 1; }, none, "an HD replacement texture"},
      {"HD untextured", [](DrawState&, DrawState& s) { s.texture.hd = 1, s.flags.textured = 0; }, none, ""},
      {"scaled", [](DrawState&, DrawState& s) { s.texture.texture_scale = 2; }, none, "a framebuffer used as a texture"},
      {"on the GPU", [](DrawState&, DrawState& s) { s.texture.surface_texture = 3; }, none,
       "a framebuffer used as a texture"},
  };
  for (const Case& c : cases) {
    // The framework runs SetUp once for the whole test. Calling it here for each case undoes the
    // one before; otherwise render scale 3 would carry over into the later cases.
    SetUp();
    c.before();
    EXPECT_EQ(refusal(c.change), c.reason) << c.name;
  }
}

TEST_F(ExactRefusal, UnsetTheExactPathTakesNothing) {
  // With no value held, the next refusal reads the environment variable. When that is unset too,
  // even render scale 1 counts as above the exact path's.
  gpu_state().vulkan.exact_scale.reset();
  unsetenv("TALVOK_VULKAN_EXACT_SCALE");
  EXPECT_EQ(refusal([](DrawState&, DrawState&) {}), "the render scale being above the exact path's");
  // The first refusal has already stored what it read, so setting the variable now must change
  // nothing.
  setenv("TALVOK_VULKAN_EXACT_SCALE", "1", 1);
  EXPECT_EQ(refusal([](DrawState&, DrawState&) {}), "the render scale being above the exact path's")
      << "read once";
  // The environment belongs to the whole process, so the variable is removed for the tests that
  // follow.
  unsetenv("TALVOK_VULKAN_EXACT_SCALE");
}

}  // namespace
}  // namespace talvok
