// Stage looks: every stage and mode of the built-in looks against a model of the table, the
// file's lines with their log lines, the file switch, and tokens read one by one.
#include "talvok/stage_look/stage_atmosphere.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

// Colours are compared with EXPECT_EQ, so this must round exactly as the code under test does;
// multiplying by 1/255 instead could differ in the last bit. 0xFF7A2F gives about (1, 0.478,
// 0.184).
Colour3 hex(kelprun::u32 v) {
  return {static_cast<float>(v >> 16 & 0xFF) / 255.0f, static_cast<float>(v >> 8 & 0xFF) / 255.0f,
          static_cast<float>(v & 0xFF) / 255.0f};
}

// Worked out in double and narrowed last, so the result may differ slightly from a float
// calculation; directions are compared within 1e-6 for that reason.
std::array<float, 3> unit(double x, double y, double z) {
  const double l = std::sqrt(x * x + y * y + z * z);
  return {static_cast<float>(x / l), static_cast<float>(y / l), static_cast<float>(z / l)};
}

// The built-in presets as the table gives them.
struct Model {
  Colour3 key, shadow, rim, haze;
  float rim_strength, shadow_depth, key_amount, haze_amount, contact;
  std::array<float, 3> direction;
  // Empty where a preset names no key light colour of its own, as in day and night; expect_look
  // then expects the key colour.
  std::optional<Colour3> key_light;
  Colour3 sky, ground;
  float haze_start, haze_end, far_haze, specular, stage_light;
};

// The initialisers are positional and have to follow the order of Model's fields.
const std::map<std::string, Model>& models() {
  static const std::map<std::string, Model> m = {
      {"day", {hex(0xFFF1D6), hex(0x4A6B9C), hex(0xFFF6E4), hex(0xC9DCF0), 0.40f, 0.25f, 0.35f, 0.04f, 0.45f,
               unit(-0.35, 0.80, 0.45), std::nullopt, hex(0xCFE3FF), hex(0x8C7A63), 20, 200, 0.30f, 0.12f, 0.80f}},
      {"sunset", {hex(0xFF7A2F), hex(0x3B1E54), hex(0xFF9A52), hex(0xE08A5A), 0.50f, 0.32f, 0.30f, 0.06f, 0.50f,
                  unit(0.60, 0.35, 0.40), hex(0xFFB880), hex(0xB48CC8), hex(0x5A3A3A), 20, 180, 0.35f, 0.15f, 0.80f}},
      {"night", {hex(0xB8CCF5), hex(0x1C2440), hex(0xC9DAFF), hex(0x2A3558), 0.55f, 0.35f, 0.30f, 0.07f, 0.55f,
                 unit(-0.30, 0.85, 0.35), std::nullopt, hex(0x5A6A9C), hex(0x1C2030), 20, 180, 0.32f, 0.15f, 0.75f}},
      {"crimson", {hex(0xFF4A3A), hex(0x2A0A14), hex(0xFF5A44), hex(0x5A1420), 0.60f, 0.38f, 0.32f, 0.08f, 0.55f,
                   unit(0.25, 0.70, 0.50), hex(0xFF9080), hex(0x7A2838), hex(0x200810), 18, 170, 0.18f, 0.15f,
                   0.80f}},
  };
  return m;
}

// Ids in none of the lists (0, 17 and 31 to 40 among those tested) take the fallback, which is how
// a changed default shows.
std::string preset_of_stage(kelprun::u32 id, const std::string& fallback) {
  const std::vector<std::pair<std::string, std::vector<kelprun::u32>>> lines = {
      {"day", {1, 4, 10, 12, 14, 18, 24, 25, 26, 27, 28, 29}},
      {"night", {2, 3, 8, 9, 13, 15, 16, 19, 20, 30}},
      {"sunset", {5, 6, 7, 11, 22, 23}},
      {"crimson", {21}}};
  for (const auto& [name, ids] : lines) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return name;
  }
  return fallback;
}

// The sky distance goes with the stage and not with the preset: stages 4 and 12 are both day but
// have 80 and 60.
float sky_of_stage(kelprun::u32 id) {
  const std::map<kelprun::u32, float> skies = {{4, 80}, {12, 60}, {24, 450}, {3, 22}, {23, 100}};
  const auto found = skies.find(id);
  return found == skies.end() ? 1e30f : found->second;
}

class StageAtmosphere : public ::testing::Test {
 protected:
  // The looks are state shared by the whole process, so they are reset before and after each test.
  // The variable is dealt with too, since a file named there would be read in place of the one
  // load writes.
  void SetUp() override {
    reset_stage_atmosphere();
    environment_.set("TALVOK_ATMOSPHERE_FILE", nullptr);
  }
  void TearDown() override { reset_stage_atmosphere(); }
  // Returns what loading printed. Capture begins only after the file is written and covers the one
  // call, so the tests can compare the whole log text.
  std::string load(const std::string& text) {
    dir_.write_file("stage_atmosphere.cfg", text);
    ::testing::internal::CaptureStdout();
    load_stage_atmosphere(dir_.path() / "stage_atmosphere.cfg");
    return ::testing::internal::GetCapturedStdout();
  }

  test_support::TempDir dir_;
  test_support::ScopedEnvironment environment_;
};

void expect_look(const StageLook& look, const Model& m, const std::string& name, float sky, int mode,
                 const std::string& where) {
  const bool strong = mode == 2;
  // Only mode 2 strengthens, and each value has its own factor and cap: day's rim strength of 0.40
  // becomes 0.68, while a contact of 0.9 would be 1.125 and stops at 1. Modes 0 and 1 expect the
  // same numbers.
  const auto up = [&](float v, float f, float most) { return strong ? std::min(v * f, most) : v; };
  EXPECT_EQ(look.preset, name) << where;
  EXPECT_EQ(look.key_colour, m.key) << where;
  EXPECT_EQ(look.shadow_colour, m.shadow) << where;
  EXPECT_EQ(look.rim_colour, m.rim) << where;
  EXPECT_EQ(look.haze_colour, m.haze) << where;
  EXPECT_FLOAT_EQ(look.rim_strength, up(m.rim_strength, 1.7f, 2)) << where;
  EXPECT_FLOAT_EQ(look.shadow_depth, up(m.shadow_depth, 1.55f, 0.85f)) << where;
  EXPECT_FLOAT_EQ(look.key_amount, up(m.key_amount, 1.3f, 1)) << where;
  EXPECT_FLOAT_EQ(look.haze_amount, up(m.haze_amount, 1.6f, 1)) << where;
  EXPECT_FLOAT_EQ(look.contact, up(m.contact, 1.25f, 1)) << where;
  EXPECT_EQ(look.strong, strong ? 1.0f : 0.0f) << where;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(look.key_direction[i], m.direction[i], 1e-6) << where;
  EXPECT_EQ(look.key_light_colour, m.key_light.value_or(m.key)) << where;
  EXPECT_EQ(look.sky_colour, m.sky) << where;
  EXPECT_EQ(look.ground_colour, m.ground) << where;
  EXPECT_EQ(look.haze_light_colour, m.haze) << where;
  // The start is kept below the end, so that the haze range never has zero length. The built-in
  // presets are far from the limit: 20 against 198 for day.
  EXPECT_FLOAT_EQ(look.haze_start, std::min(m.haze_start, 0.99f * m.haze_end)) << where;
  EXPECT_FLOAT_EQ(look.haze_end, m.haze_end) << where;
  EXPECT_FLOAT_EQ(look.far_haze, up(m.far_haze, 1.4f, 1)) << where;
  EXPECT_FLOAT_EQ(look.specular_strength, up(m.specular, 1.4f, 2)) << where;
  EXPECT_FLOAT_EQ(look.stage_light, up(m.stage_light, 1.3f, 1)) << where;
  EXPECT_FLOAT_EQ(look.sky_distance, sky) << where;
}

TEST_F(StageAtmosphere, EveryStageAndModeOfTheBuiltInLooks) {
  for (kelprun::u32 id = 0; id <= 40; ++id) {
    for (int mode = 0; mode <= 2; ++mode) {
      const std::string name = preset_of_stage(id, "day");
      expect_look(stage_look(id, mode), models().at(name), name, sky_of_stage(id), mode,
                  "stage " + std::to_string(id) + " mode " + std::to_string(mode));
    }
  }
  // Changing the default moves only stages without a line of their own, so 17 and 40 now follow
  // night.
  load("default = night\n");
  expect_look(stage_look(17, 0), models().at("night"), "night", 1e30f, 0, "stage 17 on the changed default");
  expect_look(stage_look(40, 2), models().at("night"), "night", 1e30f, 2, "stage 40 on the changed default");
}

TEST_F(StageAtmosphere, FileLinesAndTheirLogLines) {
  // A '#' inside a token belongs to its value, as in rim=#12345 and key=#FFFFFF#x, while the one
  // after spaces starts a comment. The carriage return and the trailing tab cause no complaint.
  // The 5 presets are the four built-in ones and dusk; the 3 stage lines include the rejected one
  // for stage 7.
  const std::string log = load(
      "# a comment line\r\n"
      "preset dusk key=#102030\n"
      "preset day shadow_depth=2 rim=#12345 key_dir=0,0,0  # a comment after two spaces\n"
      "stage 40 = dusk haze_end=0\n"
      "stage 7 sunset\n"
      "stage 0x9 = nothing_such\t\n"
      "preset night key=#FFFFFF#x contact=0.9\n"
      "weather rain\n"
      "preset sunset rim_strength=nan haze_amount=inf\n");
  EXPECT_EQ(log,
            "[atmosphere] stage_atmosphere.cfg:3: not understood: rim=#12345 key_dir=0,0,0\n"
            "[atmosphere] stage_atmosphere.cfg:5: a stage line needs '='\n"
            "[atmosphere] stage_atmosphere.cfg:7: not understood: key=#FFFFFF#x\n"
            "[atmosphere] stage_atmosphere.cfg:8: not understood: weather rain\n"
            "[atmosphere] stage_atmosphere.cfg: 5 presets, 3 stage lines\n");
  const StageLook day = stage_look(1, 0);
  EXPECT_FLOAT_EQ(day.shadow_depth, 1.0f) << "2 is stored as 1";
  // A refused rim is not without effect, unlike the refused key_dir on the same line, which leaves
  // the direction as it was.
  EXPECT_EQ(day.rim_colour, day.key_colour) << "an invalid rim: the key colour from then on";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(day.key_direction[i], models().at("day").direction[i], 1e-6);
  const StageLook dusk = stage_look(40, 0);
  EXPECT_EQ(dusk.preset, "dusk");
  EXPECT_EQ(dusk.key_colour, hex(0x102030));
  EXPECT_EQ(dusk.shadow_colour, hex(0x4A6B9C)) << "a copy of day";
  // An end of 0 is raised to 0.01, and the start, 20 in the copied preset, is pulled down to 0.99
  // of that.
  EXPECT_FLOAT_EQ(dusk.haze_end, 0.01f);
  EXPECT_FLOAT_EQ(dusk.haze_start, 0.0099f);
  EXPECT_EQ(stage_look(7, 0).preset, "sunset") << "the bad line left stage 7 alone";
  // The built-in list has stage 9 under night, so the line did take effect: its unknown name
  // replaced night and is then looked up as day. The id was written in hexadecimal.
  EXPECT_EQ(stage_look(9, 0).preset, "day") << "a preset that does not exist";
  EXPECT_EQ(stage_look(9, 0).key_colour, day.key_colour);
  const StageLook night = stage_look(2, 2);
  // The contact token follows the refused key on its line, so one bad token does not stop the rest
  // from being read.
  EXPECT_FLOAT_EQ(night.contact, 1.0f) << "0.9 strengthened";
  EXPECT_EQ(night.key_colour, hex(0xB8CCF5)) << "the rejected token changed nothing";
  const StageLook sunset = stage_look(5, 0);
  // NaN equals nothing, itself included, so this comparison would fail if the value had been
  // stored as read.
  EXPECT_EQ(sunset.rim_strength, 0.0f) << "NaN reads as 0";
  EXPECT_EQ(sunset.haze_amount, 0.0f) << "infinity reads as 0";
  EXPECT_FLOAT_EQ(stage_look(1, 2).rim_strength, 0.68f);
}

TEST_F(StageAtmosphere, TheSwitchNamesTheFileAndAMissingFileIsSilent) {
  dir_.write_file("other.cfg", "stage 17 = crimson\n");
  environment_.set("TALVOK_ATMOSPHERE_FILE", (dir_.path() / "other.cfg").c_str());
  // The file named by the variable wins over the path passed in: the log mentions only other.cfg,
  // and stage 17 becomes crimson, not night.
  EXPECT_EQ(load("stage 17 = night\n"), "[atmosphere] other.cfg: 4 presets, 1 stage lines\n");
  EXPECT_EQ(stage_look(17, 0).preset, "crimson");
  // Drops the crimson line, so that day at the end proves nothing was loaded. A missing named file
  // does not fall back to the path passed in, which does exist and asks for night.
  reset_stage_atmosphere();
  environment_.set("TALVOK_ATMOSPHERE_FILE", (dir_.path() / "missing.cfg").c_str());
  EXPECT_EQ(load("stage 17 = night\n"), "");
  EXPECT_EQ(stage_look(17, 0).preset, "day");
}

TEST(ParseHexColour, Table) {
  const struct {
    const char* text;
    bool ok;
    kelprun::u32 value;
  } cases[] = {{"#FFF1D6", true, 0xFFF1D6}, {"00ff80", true, 0x00FF80}, {"#12345", false, 0},
               {"##123456", false, 0},     {"1234567", false, 0},     {"12345g", false, 0},
               {"", false, 0},             {"#-12345", false, 0}};
  for (const auto& c : cases) {
    // Starts at grey so that a refused text can be seen to leave the colour alone. "#-12345" has
    // six characters after the '#', so a check of length alone would let it through to a reader
    // that accepts a sign.
    Colour3 colour = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(parse_hex_colour(c.text, colour), c.ok) << c.text;
    EXPECT_EQ(colour, (c.ok ? hex(c.value) : Colour3{0.5f, 0.5f, 0.5f})) << c.text;
  }
}

TEST(SetPresetKey, TokensOneByOne) {
  // The return value collects the refused tokens, each with a space before it, and is empty when
  // all were understood. Numbers are read leniently: 12.5x gives 12.5, abc gives 0 and negative
  // values stop at 0. Key names are matched by case, so Contact is refused and the default of 0.45
  // stays.
  const struct {
    const char* text;
    std::string rejected;
    float AtmospherePreset::*field;
    float value;
  } cases[] = {
      {"contact=-3", "", &AtmospherePreset::contact, 0},
      {"haze_start=-1", "", &AtmospherePreset::haze_start, 0},
      {"sky_distance=12.5x", "", &AtmospherePreset::sky_distance, 12.5f},
      {"specular_strength=abc", "", &AtmospherePreset::specular_strength, 0},
      {"Contact=0.5", " Contact=0.5", &AtmospherePreset::contact, 0.45f},
      {"contact 0.5", " contact 0.5", &AtmospherePreset::contact, 0.45f},
      {"stage_light=+0.5", "", &AtmospherePreset::stage_light, 0.5f},
  };
  for (const auto& c : cases) {
    AtmospherePreset p;
    EXPECT_EQ(set_preset_key(p, c.text), c.rejected) << c.text;
    EXPECT_FLOAT_EQ(p.*c.field, c.value) << c.text;
  }
  AtmospherePreset p;
  // The last valid direction wins: (3, 0, 4) is replaced by the third token, and the two-number
  // one between them is refused without ending the line.
  EXPECT_EQ(set_preset_key(p, "key_dir=3,0,4 key_dir=1,2 key_dir=nan,0,1"), " key_dir=1,2");
  EXPECT_FLOAT_EQ(p.key_direction[2], 1.0f) << "NaN reads as 0: (0, 0, 1)";
  EXPECT_EQ(set_preset_key(p, "key_color=#010203 key_color=bad"), " key_color=bad");
  // Setting key_color does not count as giving a key light colour.
  EXPECT_FALSE(p.key_light_colour_given);
}

}  // namespace
}  // namespace talvok
