/*
 * Checks how the start-up settings come together from defaults, environment variables and a
 * settings file. Each test loads a fresh SettingsState, then compares the exact printed text and
 * usually the live values too. The variables belong to the whole process, so the fixture clears
 * them around every test. The parameterised cases set one variable each and leave the state's path
 * alone; the two single tests add a file that holds some of the keys and a path where no file
 * exists.
 */
#include "talvok/settings/settings_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "support/temp_dir.h"

namespace talvok {
namespace {

// A variable that a new test sets must be listed here too, or its value stays in the process for
// the tests that follow.
constexpr const char* kVariables[] = {"TALVOK_RENDER_SCALE", "TALVOK_TEXTURE_FILTER", "TALVOK_FULLSCREEN",
                                      "TALVOK_RENDERER"};

class StartSettings : public ::testing::Test {
 protected:
  // Clearing beforehand as well keeps a value exported in the shell that runs the tests from
  // changing the expected text.
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const char* name : kVariables) unsetenv(name);
  }
  // The load and the line the renderer's start prints after it.
  std::string load(SettingsState& state) {
    // The capture spans both calls, so a complaint about a bad value and the closing summary are
    // compared as one string, in order.
    testing::internal::CaptureStdout();
    load_start_settings(state);
    print_start_settings(state);
    return testing::internal::GetCapturedStdout();
  }
  // GoogleTest builds a new fixture object for each test, so no test sees another's files.
  test_support::TempDir dir_;
};

// The name becomes the test's suffix, so it must be unique and hold just letters, digits and
// underscores. The check matters most for fullscreen and renderer, whose values do not appear in
// the printed line.
struct EnvCase {
  const char* name;
  const char* variable;
  const char* value;
  std::function<void(const SettingsState&)> check;
  const char* printed;
};

class EnvironmentOverride : public StartSettings, public ::testing::WithParamInterface<EnvCase> {};

TEST_P(EnvironmentOverride, SetsTheKeyBeforeTheFile) {
  const EnvCase& c = GetParam();
  setenv(c.variable, c.value, 1);
  SettingsState state;
  // The load fills the state, so it has to run before the check looks at it.
  EXPECT_EQ(load(state), c.printed);
  c.check(state);
}

// A refused value (9, 2x, linear) prints a complaint, and the summary then names the defaults as
// the source. An empty value counts as unset and gives no complaint. Fullscreen 0 still reports
// defaults, while the renderer value Vulkan, with a capital, reports the environment although the
// renderer stays 0. The hexadecimal 0x2 is read as 2.
INSTANTIATE_TEST_SUITE_P(
    Variables, EnvironmentOverride,
    ::testing::Values(
        EnvCase{"scale", "TALVOK_RENDER_SCALE", "4", [](const auto& s) { EXPECT_EQ(s.live.render_scale, 4); },
                "[gpu] settings from the environment: render scale 4, texture filter nearest\n"},
        EnvCase{"scale_in_c_notation", "TALVOK_RENDER_SCALE", "0x2",
                [](const auto& s) { EXPECT_EQ(s.live.render_scale, 2); },
                "[gpu] settings from the environment: render scale 2, texture filter nearest\n"},
        EnvCase{"scale_out_of_range", "TALVOK_RENDER_SCALE", "9", [](const auto& s) { EXPECT_EQ(s.live.render_scale, 1); },
                "[gpu] TALVOK_RENDER_SCALE must be 1 to 8 (above 3 with the Vulkan renderer); using 1\n"
                "[gpu] settings from defaults: render scale 1, texture filter nearest\n"},
        EnvCase{"scale_not_a_number", "TALVOK_RENDER_SCALE", "2x", [](const auto& s) { EXPECT_EQ(s.live.render_scale, 1); },
                "[gpu] TALVOK_RENDER_SCALE must be 1 to 8 (above 3 with the Vulkan renderer); using 1\n"
                "[gpu] settings from defaults: render scale 1, texture filter nearest\n"},
        EnvCase{"filter", "TALVOK_TEXTURE_FILTER", "bilinear",
                [](const auto& s) { EXPECT_EQ(s.live.texture_filter, 1); },
                "[gpu] settings from the environment: render scale 1, texture filter bilinear\n"},
        EnvCase{"filter_unknown", "TALVOK_TEXTURE_FILTER", "linear",
                [](const auto& s) { EXPECT_EQ(s.live.texture_filter, 0); },
                "[gpu] TALVOK_TEXTURE_FILTER must be nearest, bilinear or game; using nearest\n"
                "[gpu] settings from defaults: render scale 1, texture filter nearest\n"},
        EnvCase{"fullscreen", "TALVOK_FULLSCREEN", "1yes", [](const auto& s) { EXPECT_TRUE(s.live.fullscreen); },
                "[gpu] settings from the environment: render scale 1, texture filter nearest\n"},
        EnvCase{"fullscreen_off", "TALVOK_FULLSCREEN", "0", [](const auto& s) { EXPECT_FALSE(s.live.fullscreen); },
                "[gpu] settings from defaults: render scale 1, texture filter nearest\n"},
        EnvCase{"renderer", "TALVOK_RENDERER", "vulkan", [](const auto& s) { EXPECT_EQ(s.live.renderer, 1); },
                "[gpu] settings from the environment: render scale 1, texture filter nearest\n"},
        EnvCase{"renderer_other", "TALVOK_RENDERER", "Vulkan", [](const auto& s) { EXPECT_EQ(s.live.renderer, 0); },
                "[gpu] settings from the environment: render scale 1, texture filter nearest\n"},
        EnvCase{"empty_value_ignored", "TALVOK_RENDER_SCALE", "", [](const auto& s) { EXPECT_EQ(s.live.render_scale, 1); },
                "[gpu] settings from defaults: render scale 1, texture filter nearest\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file overrides key by key: scale 4 gives way to 2 and fullscreen 1 to 0. The summary names
// the file as the source even though the filter it prints came from the environment.
TEST_F(StartSettings, TheFileWinsForTheKeysItHolds) {
  setenv("TALVOK_RENDER_SCALE", "4", 1);
  setenv("TALVOK_TEXTURE_FILTER", "game", 1);
  setenv("TALVOK_FULLSCREEN", "1", 1);
  SettingsState state;
  state.path = dir_.write_file("talvok-settings.cfg", "render_scale=2\nfullscreen=0\n");
  EXPECT_EQ(load(state), "[gpu] settings from " + state.path.string() + ": render scale 2, texture filter game\n");
  EXPECT_EQ(state.live.render_scale, 2);
  EXPECT_FALSE(state.live.fullscreen);
  EXPECT_EQ(state.live.texture_filter, 2);  // not in the file: the environment's value stays
}

// A path that leads to no file is no error: nothing extra is printed and the summary credits the
// environment.
TEST_F(StartSettings, AMissingFileLeavesTheEnvironmentsValues) {
  setenv("TALVOK_RENDER_SCALE", "3", 1);
  SettingsState state;
  state.path = dir_.path() / "absent.cfg";
  EXPECT_EQ(load(state), "[gpu] settings from the environment: render scale 3, texture filter nearest\n");
}

}  // namespace
}  // namespace talvok
