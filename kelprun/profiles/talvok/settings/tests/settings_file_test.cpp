/*
 * Checks the settings file in both directions: the exact text the writer produces and what the
 * reader makes of good, odd, old and broken lines. Tests put text into a temporary folder, read it
 * into a SettingsState and inspect the result, or write a state and inspect the text. The hook
 * test changes a registry that other tests share, so it resets it before it ends.
 */
#include "talvok/settings/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/temp_dir.h"
#include "talvok/settings/settings_file_hooks.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// The whole text is compared, so a new key, a moved line or a changed default has to be made here
// too. The optional lines, such as bindings and iso_path, are absent because a default state has
// nothing to put in them.
const char* const kDefaultFile =
    "render_scale=1\ntexture_filter=nearest\nfullscreen=0\nrenderer=software\nframe_rate=30\n"
    "texture_upscale=2\nskip_intro=0\nframe_meter=0\nrounds_to_win=0\noffline_set_format=0\n"
    "cpu_difficulty=0\nghost_sparring=0\ngraphics=1\ngraphics_contrast=50\ngraphics_saturation=40\n"
    "graphics_warmth=50\ngraphics_sharpen=30\ngraphics_bloom=50\ngraphics_occlusion=0\n"
    "graphics_anisotropic=1\nsharp_upscale=1\ngraphics_msaa=0\nbgm_pack=ORIGINAL\nbgm_battle=mapped\n"
    "bgm_volume=100\nbgm_final_round=1\ninput_display=0\nbutton_icons=auto\n";

// The folder lasts for one test. The file name is fixed, so a second state_with_file call in the
// same test would replace the first file.
class SettingsFile : public ::testing::Test {
 protected:
  SettingsState state_with_file(const std::string& text) const {
    SettingsState state;
    state.path = dir_.write_file("talvok-settings.cfg", text);
    return state;
  }
  test_support::TempDir dir_;
};

TEST_F(SettingsFile, WritesDefaultsInTheFixedOrder) {
  EXPECT_EQ(settings_text(SettingsState{}), kDefaultFile);
}

// The values differ from the defaults, so a key that is not written or not read shows up as a
// mismatch. They also lie within the reader's limits, since a clamped value would not come back
// equal.
TEST_F(SettingsFile, RoundTripsEveryValue) {
  SettingsState written;
  written.path = dir_.path() / "talvok-settings.cfg";
  Settings& s = written.live;
  s.render_scale = 3;
  s.texture_filter = 2;
  s.fullscreen = true;
  s.renderer = 1;
  s.frame_rate = 60;
  s.texture_upscale = 4;
  s.skip_intro = true;
  s.frame_meter = true;
  s.rounds_to_win = 4;
  s.offline_set_format = 10;
  s.cpu_difficulty = 6;
  s.ghost_sparring = true;
  s.graphics = false;
  s.graphics_contrast = 1;
  s.graphics_saturation = 2;
  s.graphics_warmth = 3;
  s.graphics_sharpen = 4;
  s.graphics_bloom = 100;
  s.graphics_occlusion = true;
  s.graphics_anisotropic = false;
  s.graphics_msaa = 4;
  s.bgm_pack = "My Pack";
  s.bgm_battle = 2;
  s.bgm_volume = 150;
  s.bgm_final_round = false;
  s.input_display = true;
  s.button_icons = 2;
  // Bindings are written as bare hexadecimal and macro words as signed decimal. 0x41 therefore
  // appears as 41 in bind_keys, while 0x4000 in macro_pad appears as 16384.
  s.bind_keys = {0x41, 0x5a, 0, 0xffffffff, 1, 2, 3, 4};
  s.bind_pad = {0x1000, 0, 0, 0, 0, 0, 0, 0x8000};
  s.macro_keys = {65, 0, 0, -7};
  s.macro_pad = {-1, 0, 0, 0x4000};
  s.alt_art = true;
  // These two live in SettingsState itself, outside Settings, so comparing the live records does
  // not cover them and they are checked separately below.
  written.sharp_upscale = false;
  written.iso_path = "game/disc 1.01.iso";
  ASSERT_TRUE(write_settings(written));
  const std::string text = test_support::read_file(written.path);
  EXPECT_NE(text.find("button_icons=xbox\nbind_keys=41,5a,0,ffffffff,1,2,3,4\nbind_pad=1000,0,0,0,0,0,0,8000\n"
                      "macro_keys=65,0,0,-7\nmacro_pad=-1,0,0,16384\nalt_art=1\n"
                      "iso_path=game/disc 1.01.iso\n"),
            std::string::npos)
      << text;

  SettingsState read;
  read.path = written.path;
  ASSERT_TRUE(read_settings(read));
  // Negative macro words ("no pad button") come back as they were written.
  EXPECT_EQ(read.live, s);
  EXPECT_FALSE(read.sharp_upscale);
  EXPECT_EQ(read.iso_path, "game/disc 1.01.iso");
}

// One reader case: the full text of the file, which may hold several lines, and the checks to run
// on the state after reading it.
struct LineCase {
  const char* name;
  const char* file;
  std::function<void(const SettingsState&)> check;
};

class ReaderRule : public SettingsFile, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReaderRule, ReadsTheValue) {
  SettingsState state = state_with_file(GetParam().file);
  // 2 is neither the default scale nor one of the scales the cases put in a file, so a refused
  // value that leaves the scale alone can be told from one that resets it to 1.
  state.live.render_scale = 2;
  ASSERT_TRUE(read_settings(state));
  GetParam().check(state);
}

// The reader treats bad numbers in two ways. A render scale outside its range is ignored and the
// previous one stays, while percentages, rounds, CPU tier and volume are pulled to the nearest
// limit, even when the digits overflow. Each name becomes part of a test name, so it must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReaderRule,
    ::testing::Values(
        LineCase{"scale_out_of_range_keeps_previous", "render_scale=9\n",
                 [](const auto& s) { EXPECT_EQ(s.live.render_scale, 2); }},
        LineCase{"scale_in_range", "render_scale=4\n", [](const auto& s) { EXPECT_EQ(s.live.render_scale, 4); }},
        LineCase{"scale_overflowing", "render_scale=99999999999999999999\n",
                 [](const auto& s) { EXPECT_EQ(s.live.render_scale, 2); }},
        LineCase{"renderer_is_case_sensitive", "renderer=Vulkan\n", [](const auto& s) { EXPECT_EQ(s.live.renderer, 0); }},
        LineCase{"renderer_vulkan", "renderer=vulkan\n", [](const auto& s) { EXPECT_EQ(s.live.renderer, 1); }},
        LineCase{"unknown_filter_ignored", "texture_filter=bilinear\ntexture_filter=Linear\n",
                 [](const auto& s) { EXPECT_EQ(s.live.texture_filter, 1); }},
        LineCase{"percent_clamped_high", "graphics_saturation=250\n",
                 [](const auto& s) { EXPECT_EQ(s.live.graphics_saturation, 100); }},
        LineCase{"percent_clamped_low", "graphics_saturation=-5\n",
                 [](const auto& s) { EXPECT_EQ(s.live.graphics_saturation, 0); }},
        LineCase{"set_format_only_known_lengths", "offline_set_format=4\n",
                 [](const auto& s) { EXPECT_EQ(s.live.offline_set_format, 0); }},
        LineCase{"upscale_steps", "texture_upscale=3\n", [](const auto& s) { EXPECT_EQ(s.live.texture_upscale, 2); }},
        LineCase{"upscale_off", "texture_upscale=1\n", [](const auto& s) { EXPECT_EQ(s.live.texture_upscale, 0); }},
        LineCase{"upscale_high", "texture_upscale=9\n", [](const auto& s) { EXPECT_EQ(s.live.texture_upscale, 4); }},
        LineCase{"rounds_overflow_clamps", "rounds_to_win=99999999999\n",
                 [](const auto& s) { EXPECT_EQ(s.live.rounds_to_win, 5); }},
        LineCase{"cpu_clamped", "cpu_difficulty=-3\n", [](const auto& s) { EXPECT_EQ(s.live.cpu_difficulty, 0); }},
        LineCase{"volume_clamped", "bgm_volume=200\n", [](const auto& s) { EXPECT_EQ(s.live.bgm_volume, 150); }},
        LineCase{"volume_garbage_reads_leading_digits", "bgm_volume=  75%\n",
                 [](const auto& s) { EXPECT_EQ(s.live.bgm_volume, 75); }},
        LineCase{"one_means_exactly_1", "fullscreen=true\nskip_intro= 1\nframe_meter=1   \r\r\n",
                 [](const auto& s) {
                   // "true" and " 1" are not exactly 1, so both switches stay off. Blanks and
                   // carriage returns at the end of a line are dropped first, which is why "1
                   // \r\r" still counts.
                   EXPECT_FALSE(s.live.fullscreen);
                   EXPECT_FALSE(s.live.skip_intro);
                   EXPECT_TRUE(s.live.frame_meter);
                 }},
        LineCase{"not_zero_means_on", "sharp_upscale=no\nbgm_final_round=0\n",
                 [](const auto& s) {
                   // These switches work the other way round: only 0 turns them off, so the word
                   // "no" leaves sharp_upscale on.
                   EXPECT_TRUE(s.sharp_upscale);
                   EXPECT_FALSE(s.live.bgm_final_round);
                 }},
        LineCase{"old_keys_renamed", "vsqk_contrast=10\nvsqk_effects=0\nvsqk_msaa=4\n",
                 [](const auto& s) {
                   // The old prefix is mapped key by key: vsqk_contrast becomes graphics_contrast
                   // and vsqk_effects becomes graphics. vsqk_msaa is not taken over, so its 4 is
                   // ignored.
                   EXPECT_EQ(s.live.graphics_contrast, 10);
                   EXPECT_FALSE(s.live.graphics);
                   EXPECT_EQ(s.live.graphics_msaa, 0);
                 }},
        LineCase{"unknown_and_malformed_lines_skipped",
                 "# fullscreen=1\nfullscreen\nFullscreen=1\n fullscreen=1\n=1\nmystery=7\nonline_nameplates=0\n"
                 "stage_atmosphere=2\n\nskip_intro=1\n",
                 [](const auto& s) {
                   // A key must match from the first character and in case, so a leading "#", a
                   // capital or a space makes it unknown. The nameplate and stage lines are
                   // skipped too, leaving their defaults. skip_intro comes last to show that
                   // reading goes on after bad lines.
                   EXPECT_FALSE(s.live.fullscreen);
                   EXPECT_TRUE(s.live.skip_intro);
                   EXPECT_TRUE(s.live.online_nameplates);
                   EXPECT_EQ(s.live.stage_atmosphere, 1);
                 }},
        LineCase{"key_ends_at_first_equals", "bgm_pack=a=b\n", [](const auto& s) { EXPECT_EQ(s.live.bgm_pack, "a=b"); }},
        LineCase{"bindings_fill_given_slots_only", "bind_keys=1b,0x20,zz\nbind_pad=ffffffffffffffffff\n",
                 [](const auto& s) {
                   // Bindings are read as hexadecimal with or without 0x, so 1b and 0x20 fill the
                   // first two slots. The pad word has more digits than 32 bits can hold and ends
                   // as 0xffffffff.
                   const std::array<kelprun::u32, 8> keys{0x1b, 0x20, 0, 0, 0, 0, 0, 0};
                   EXPECT_EQ(s.live.bind_keys, keys);
                   EXPECT_EQ(s.live.bind_pad[0], 0xffffffffu);
                 }},
        LineCase{"macros_take_four", "macro_keys=1,2,3,4,5\nmacro_pad=9\n",
                 [](const auto& s) {
                   // The fifth word has no slot and is dropped; a list of one fills the first slot
                   // and leaves the others at 0.
                   const std::array<kelprun::i32, 4> keys{1, 2, 3, 4};
                   const std::array<kelprun::i32, 4> pad{9, 0, 0, 0};
                   EXPECT_EQ(s.live.macro_keys, keys);
                   EXPECT_EQ(s.live.macro_pad, pad);
                 }},
        // Files written before macro words were signed hold -1 as 4294967295.
        LineCase{"macro_words_keep_their_low_32_bits", "macro_pad=4294967295,-1,99999999999,0x10\n",
                 [](const auto& s) {
                   // 4294967295 has all 32 low bits set and so becomes -1, and 99999999999 leaves
                   // 1215752191. Macro words are decimal, so "0x10" stops at the x and gives 0,
                   // unlike the bindings.
                   const std::array<kelprun::i32, 4> pad{-1, -1, static_cast<kelprun::i32>(99999999999 & 0xFFFFFFFF), 0};
                   EXPECT_EQ(s.live.macro_pad, pad);
                 }},
        LineCase{"iso_path_remembered_whole", "iso_path=/discs/my disc.iso  \n",
                 [](const auto& s) { EXPECT_EQ(s.iso_path, "/discs/my disc.iso"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty path and a path with no file behind it both return false. load_start_settings relies on
// that to leave the source unchanged.
TEST_F(SettingsFile, MissingFileChangesNothing) {
  SettingsState state;
  state.live.render_scale = 5;
  EXPECT_FALSE(read_settings(state));
  state.path = dir_.path() / "absent.cfg";
  EXPECT_FALSE(read_settings(state));
  EXPECT_EQ(state.live.render_scale, 5);
}

// Icon values are clamped before they are turned into names: 7 becomes 3, written as pc, and -1
// becomes 0, written as auto. Bindings that are all zero, alt_art when off and an empty iso_path
// get no line at all.
TEST_F(SettingsFile, WriterLeavesOutEmptyOptionalLinesAndClampsIcons) {
  SettingsState state;
  state.live.button_icons = 7;
  EXPECT_NE(settings_text(state).find("button_icons=pc\n"), std::string::npos);
  state.live.button_icons = -1;
  const std::string text = settings_text(state);
  EXPECT_TRUE(text.ends_with("button_icons=auto\n")) << text;
  for (const char* key : {"bind_keys", "bind_pad", "macro_keys", "macro_pad", "alt_art", "iso_path"}) {
    EXPECT_EQ(text.find(key), std::string::npos) << key;
  }
}

TEST_F(SettingsFile, TextureModsKeysGoThroughTheirHooks) {
  std::vector<std::string> offered;
  // The hook sees each pair before the reader uses it, and returning true ends the handling of
  // that line. render_scale=3 is claimed here, so the live scale stays 1, while frame_rate is
  // declined and read as usual.
  settings_file_hooks().read_texture_settings = [&](std::string_view key, std::string_view value) {
    offered.push_back(std::string(key) + "=" + std::string(value));
    return key == "custom_textures" || key == "render_scale";  // a taken key is not read again
  };
  settings_file_hooks().write_texture_settings = [] { return std::string("custom_textures=0\n"); };
  SettingsState state = state_with_file("custom_textures=0\nrender_scale=3\nframe_rate=60\n");
  ASSERT_TRUE(read_settings(state));
  EXPECT_EQ(offered, (std::vector<std::string>{"custom_textures=0", "render_scale=3", "frame_rate=60"}));
  EXPECT_EQ(state.live.render_scale, 1);
  EXPECT_EQ(state.live.frame_rate, 60);
  state.live.alt_art = true;
  // The hook's text goes in as it is, newline included, after button_icons and before the optional
  // lines.
  EXPECT_NE(settings_text(state).find("button_icons=auto\ncustom_textures=0\nalt_art=1\n"), std::string::npos);
  // The read hook captures a local vector by reference, so it must not outlive this test.
  // Comparing with the default text afterwards shows that the write hook is gone too.
  kelprun::HookRegistry<SettingsFileHooks>::reset();
  EXPECT_EQ(settings_text(SettingsState{}), kDefaultFile);
}

// Reading stores the old key in the present field and the writer knows only present names, so one
// read and one write bring an old file up to date.
TEST_F(SettingsFile, OldKeysAreWrittenUnderTheirPresentNames) {
  SettingsState state = state_with_file("vsqk_bloom=12\n");
  ASSERT_TRUE(read_settings(state));
  ASSERT_TRUE(write_settings(state));
  const std::string text = test_support::read_file(state.path);
  EXPECT_NE(text.find("graphics_bloom=12\n"), std::string::npos);
  EXPECT_EQ(text.find("vsqk_"), std::string::npos);
}

TEST_F(SettingsFile, FailedWriteIsReportedAndKeepsTheOldFile) {
  SettingsState state;
  state.path = dir_.path() / "missing-folder" / "talvok-settings.cfg";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(write_settings(state));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[gpu] could not write " + state.path.string() + "\n");

  // A path that is a folder: the rename fails; the folder and its contents stay as they were.
  state.path = dir_.path() / "folder";
  dir_.write_file("folder/keep.txt", "keep");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(write_settings(state));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(test_support::read_file(dir_.path() / "folder" / "keep.txt"), "keep");
  // A single entry means that only the folder is left: the failed write must remove whatever
  // temporary file it made beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);

  SettingsState none;
  EXPECT_TRUE(write_settings(none));  // no settings file: nothing to write
}

TEST_F(SettingsFile, WriteReplacesTheWholeFile) {
  // The old content is longer than the default text, so writing over it without cutting it off
  // would leave a tail of x characters. As a line without "=", it would also mean nothing to the
  // reader.
  SettingsState state = state_with_file(std::string(10000, 'x') + "\n");
  ASSERT_TRUE(write_settings(state));
  EXPECT_EQ(test_support::read_file(state.path), kDefaultFile);
}

// The second argument is what an unknown or empty name returns, so callers choose how to notice
// one. In the other direction, a number outside the range is named nearest.
TEST(TextureFilterNames, MapBothWays) {
  EXPECT_EQ(texture_filter_from_name("nearest", -1), 0);
  EXPECT_EQ(texture_filter_from_name("bilinear", -1), 1);
  EXPECT_EQ(texture_filter_from_name("game", -1), 2);
  EXPECT_EQ(texture_filter_from_name("Game", -1), -1);
  EXPECT_EQ(texture_filter_from_name("", 7), 7);
  EXPECT_STREQ(texture_filter_name(2), "game");
  EXPECT_STREQ(texture_filter_name(9), "nearest");
}

}  // namespace
}  // namespace talvok
