// The command families (commands_program.cpp), recompiled and under qemu-mipsel: the two
// buffers are equal, and every script's globals hold what its checks should leave there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_script_cmds_program_program.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

using kelprun::u32;
namespace asm_ = talvok::seq_asm;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A script's labels, as the assembler placed them.
std::map<std::string, u32> labels_of(const std::string& script) {
  const auto forms = asm_::parse_forms(read_text(COMMAND_FORMS));
  return asm_::assemble(read_text(std::string(COMMAND_SCRIPTS) + "/" + script + ".sq"), forms).labels;
}

enum Script { kFlow, kIntegers, kFloats, kAngles, kAngleTable, kVectors, kPrints, kConsole,
              kScene, kViews, kViewReadback, kConsoleScript, kConsoleLines, kStage, kStreams,
              kSoundOn, kSoundBanks, kMenus, kPractice, kRankPlaces, kLayouts, kLayoutParts, kTextPart, kProgramBase,
              kRelocated, kEffects, kEffectGroups, kScripts };

struct ScriptRun {
  u32 frames = 0;
  std::vector<u32> globals;
  bool operator==(const ScriptRun&) const = default;
};

std::vector<ScriptRun> runs_of(const std::vector<kelprun::u8>& bytes) {
  std::vector<u32> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  std::vector<ScriptRun> runs;
  for (std::size_t at = 0; at + 2 <= words.size() && runs.size() < kScripts;) {
    ScriptRun run;
    run.frames = words[at];
    const u32 count = words[at + 1];
    if (at + 2 + count > words.size()) break;
    run.globals.assign(words.begin() + static_cast<long>(at) + 2,
                       words.begin() + static_cast<long>(at + 2 + count));
    runs.push_back(run);
    at += 2 + count;
  }
  return runs;
}

const test_support::RecompiledRun& recompiled_run() {
  // The maths tables' seed: a clock at 0, as in the Linux build.
  static const auto run = test_support::run_recompiled(
      game_script_cmds_program_program(), [](kelprun::Runtime& runtime) {
        test_support::register_clock_at_zero(runtime);
        // No development switches, as in the Linux build.
        kelprun::register_hle(runtime, "UtilsForUser", 0x37FB5C42,
                              [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) { ctx.v0() = 0; });
      });
  return run;
}

const std::vector<kelprun::u8>& recompiled() { return recompiled_run().result; }

u32 bits(float value) {
  u32 word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

float value(u32 word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

u32 text_word(const char* four) {
  u32 word = 0;
  for (int i = 0; i < 4 && four[i] != 0; ++i) word |= static_cast<u32>(static_cast<unsigned char>(four[i])) << (8 * i);
  return word;
}

// The expected words from the first, the rest of the globals 0.
std::vector<u32> expected_globals(std::size_t count, const std::vector<u32>& first) {
  std::vector<u32> out(count, 0);
  std::copy(first.begin(), first.end(), out.begin());
  return out;
}

std::vector<ScriptRun> checked_runs() {
  const auto runs = runs_of(recompiled());
  EXPECT_EQ(runs.size(), std::size_t{kScripts});
  return runs;
}

TEST(GameScriptCommands, RecompiledEqualsQemu) {
  EXPECT_EQ(recompiled_run().stop_reason, test_support::kThreadReturned);
  const auto ours = runs_of(recompiled());
  const auto qemu = runs_of(
      test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_SCRIPT_CMDS_PROGRAM_LINUX_ELF));
  ASSERT_EQ(ours.size(), qemu.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    // The relocated tables hold addresses in the program, which lies elsewhere in each build:
    // both follow the rule in LayoutTextTablesAreRelocatedInPlace; the effects script keeps
    // the light's address (EffectCommandsThroughGroup90 checks both builds).
    if (i == kProgramBase || i == kRelocated || i == kEffects) continue;
    EXPECT_EQ(ours[i].frames, qemu[i].frames) << "script " << i;
    EXPECT_EQ(ours[i].globals, qemu[i].globals) << "script " << i;
  }
}

TEST(GameScriptCommands, FlowAndThreads) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kFlow});
  const auto labels = labels_of("flow");
  const std::vector<u32>& g = runs[kFlow].globals;
  ASSERT_EQ(g.size(), 64u);
  std::vector<u32> expected(64, 0);
  const std::vector<u32> checks = {
      0, 2, 3, 4,              // cleared globals; waits of 2, 1 and 0 frames
      1, 0, 0xFFFFFFFFu,       // conditional jumps; counted jumps from 1 and from 0
      10,                      // a conditional call and its return
      3, 6, 7, 5,              // loops of 3, 2 x 3 (the outer counter back), a negative one
      2, 10, 10, 1,            // switch, switch call, pair call, an empty random table
      77, 0x101, 3, 2,         // system variable; extension flags
      labels.at("thread_two"), 33, 0, 33,  // a started thread awaited to its end
      0,                       // waits in a hook leave the thread's wait alone
      0x00C0FFEE, 0x10, 0,     // the system word; events ignored, then allowed
      192, 192,                // thread 1's initial sp before the pushes and after a restart
      labels.at("held"), 0,    // a held thread stays on its instruction until ended
      3, 0};                   // the hook ran three frames and never past its wait
  std::copy(checks.begin(), checks.end(), expected.begin());
  EXPECT_EQ(g, expected);
  EXPECT_EQ(runs[kFlow].frames, 10u);
}

TEST(GameScriptCommands, Integers) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kIntegers});
  const std::vector<u32>& g = runs[kIntegers].globals;
  ASSERT_EQ(g.size(), 72u);
  const u32 draw = g[50];
  EXPECT_GE(draw, 10u);
  EXPECT_LT(draw, 20u);
  const u32 quarter = static_cast<u32>(static_cast<int32_t>(90.0f * 182.04445f));
  const std::vector<u32> checks = {
      7, 8, 2, 1, 5, 11, 13,                  // moves, swap, pushes and register runs
      0xFFFFFFFDu, 0xFFFFFFFDu,               // A = B and r21
      0x80000000u, 0x7FFFFFFFu, 0, 1,         // compares order INT_MIN and INT_MAX
      0x30, 0xFFFFFFF0u, 0xFFFFFFFBu, 9, 7,   // test, not, negate, +1, -1
      bits(-3.0f), 0xAAAA5678u, 1,            // to float, the half store, jump on 0
      0x80000000u, 0xFFFFFFFEu, 0,            // wrapping +, -, x
      0xFFFFFFFDu, 0, 0x80000000u,            // 7 / -2, 7 / 0, INT_MIN / -1
      1, 0xFFFFFFF9u, 0,                      // 7 % -2, -7 % 0, INT_MIN % -1
      2, 0xFFFFFFFCu,                         // shifts by (C & 31)
      243, 0x7FFFFFFFu, 0x80000000u, 0, 0xFFFFFFFFu, 0x7FFFFFFFu, 1, 1000000000,
      0x7FFFFFFFu,                            // powers, in and out of range
      0x0F, 3, 0x11, 6, 0xF0, 0x0C, 0xF0, 6,  // bit operations
      38, draw,                               // the first draw from seed 0; a range draw
      12, 2, 90, quarter,                     // clamp, wrap, units to degrees and back
      0xC8, 0xFFFFFFC8u, 200, 0x1111FF80u,    // bytes: 100 + 100, the compare, widening
      0x80,                                   // -128 / -1 as a byte
      0xEA60, 0xFFFFEA60u, 0xFFFF8000u, 0xFFFFFFFEu,  // halves
      0x8000, 0xFFFF8000u, 0x8000, 0xFFFF8000u};
  EXPECT_EQ(g, expected_globals(72, checks));
}

TEST(GameScriptCommands, NumberTextAndFloats) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kFloats});
  const std::vector<u32>& g = runs[kFloats].globals;
  ASSERT_EQ(g.size(), 40u);
  const std::vector<u32> checks = {
      text_word("xy00"), text_word("7"), 0, 0,
      text_word("ab  "), text_word(" 42!"), 0, 0,
      text_word("-5z"), 0,
      bits(1.5f), 0, 1, 0xFFFFFFFFu,
      bits(3.75f), bits(-0.75f), bits(3.0f), bits(0.25f), bits(-2.5f),
      bits(12.5f), bits(12.0f), bits(10.0f),
      bits(1.0f + 38.0f / 65536.0f), bits(7.0f), bits(1.5f),
      1,  // the integer 1 left in the operand word
      bits(1.5707964f), 0, bits(8192.0f),
      2, 2, 0xFFFFFFFEu, 0x7FFFFFFFu,
      bits(3.5f), bits(180.0f * 0.017453292f), bits(90.0f), 0xFFFFFFFFu};
  EXPECT_EQ(g, expected_globals(40, checks));
}

TEST(GameScriptCommands, SineAndCosineFollowTheTable) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kAngleTable});
  EXPECT_EQ(runs[kAngles].globals, runs[kAngleTable].globals);
  ASSERT_EQ(runs[kAngles].globals.size(), 66u);
  for (int k = 0; k < 33; ++k) {
    const double radians = (-720.0 + 45.0 * k) * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(value(runs[kAngles].globals[k]), std::sin(radians), 1e-3) << k;
    EXPECT_NEAR(value(runs[kAngles].globals[33 + k]), std::cos(radians), 1e-3) << k;
  }
}

using Matrix = std::array<std::array<double, 4>, 4>;

Matrix matrix_at(const std::vector<u32>& g, std::size_t first) {
  Matrix m{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m[i][j] = value(g[first + 4 * i + j]);
  }
  return m;
}

void expect_matrix(const std::vector<u32>& g, std::size_t first, const Matrix& m, double tolerance) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double got = value(g[first + 4 * i + j]);
      EXPECT_NEAR(got, m[i][j], tolerance * std::max(1.0, std::fabs(m[i][j])))
          << "g" << first << " row " << i << " column " << j;
    }
  }
}

Matrix product(const Matrix& a, const Matrix& b) {
  Matrix out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) out[i][j] += a[i][k] * b[k][j];
    }
  }
  return out;
}

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::array<double, 3> unit(const std::array<double, 3>& a) {
  const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / length, a[1] / length, a[2] / length};
}

TEST(GameScriptCommands, MatricesAgainstDoublePrecision) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kVectors});
  const std::vector<u32>& g = runs[kVectors].globals;
  ASSERT_EQ(g.size(), 176u);
  const Matrix m1 = {{{0.36, 0.48, -0.8, 0}, {-0.8, 0.6, 0, 0}, {0.48, 0.64, 0.6, 0}, {1, 2, 3, 1}}};
  const Matrix m2 = {{{1, 2, 0, 0}, {0, 1, 3, 0}, {4, 0, 1, 0}, {0.5, -1, 2, 1}}};
  expect_matrix(g, 0, m1, 1e-6);
  expect_matrix(g, 16, m2, 0);
  expect_matrix(g, 32, product(m1, m2), 1e-5);
  Matrix inverse{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) inverse[i][j] = m1[j][i];
    inverse[3][i] = -(m1[3][0] * m1[i][0] + m1[3][1] * m1[i][1] + m1[3][2] * m1[i][2]);
  }
  inverse[3][3] = 1;
  expect_matrix(g, 48, inverse, 1e-5);
  const Matrix undone = product(matrix_at(g, 0), matrix_at(g, 48));
  const Matrix identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(undone[i][j], identity[i][j], 1e-5) << i << j;
  }
  const auto x = unit({1.0, 0.1, 0.0});
  const auto z = unit(cross(x, {0.05, 1.0, 0.02}));
  const auto y = cross(z, x);
  const Matrix ortho = {{{x[0], x[1], x[2], 0}, {y[0], y[1], y[2], 0}, {z[0], z[1], z[2], 0}, {0, 0, 0, 1}}};
  expect_matrix(g, 64, ortho, 1e-5);
  Matrix transposed{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) transposed[i][j] = m2[j][i];
  }
  expect_matrix(g, 80, transposed, 0);
  // Rotations from the sine table: a table step from the double figures.
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  const Matrix about_y = {{{c30, 0, -s30, 0}, {0, 1, 0, 0}, {s30, 0, c30, 0}, {1, 2, 3, 1}}};
  const Matrix about_x = {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {1, 2, 3, 1}}};
  expect_matrix(g, 96, about_y, 5e-4);
  expect_matrix(g, 112, about_x, 5e-4);
}

TEST(GameScriptCommands, VectorsAndAddresses) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kVectors});
  const std::vector<u32>& g = runs[kVectors].globals;
  ASSERT_EQ(g.size(), 176u);
  const float root29 = std::sqrt(29.0f);
  const std::vector<float> exact = {
      1, 2, 3, 0,                          // g128: M1's translation
      5, 0, 4, -3, 4, 2, 4, -4, 3, 0.25f, -1, 3, 2, 4, 6, -1, -2, -3,
      0.6f, 0.8f, 0, 25, 5, root29, 8, 11, -10, 3, 3.25f, -1, 1.5f};
  for (std::size_t i = 0; i < exact.size(); ++i) {
    EXPECT_NEAR(value(g[128 + i]), exact[i], 1e-6) << "g" << 128 + i;
  }
  // (1, 2, 3) through M1: (1 2 3) R + t.
  const double p[3] = {1 * 0.36 + 2 * -0.8 + 3 * 0.48 + 1, 1 * 0.48 + 2 * 0.6 + 3 * 0.64 + 2,
                       1 * -0.8 + 3 * 0.6 + 3};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(value(g[163 + i]), p[i], 1e-5) << i;
  EXPECT_NEAR(value(g[166]), 0.0, 5e-4);
  EXPECT_EQ(value(g[167]), 0.0f);
  EXPECT_NEAR(value(g[168]), 2.0, 5e-4);
  EXPECT_EQ(g[169], bits(4.5f));
  EXPECT_EQ(g[170], bits(3.0f));
  EXPECT_EQ((std::vector<u32>(g.begin() + 171, g.end())), (std::vector<u32>{0, 0, 0, 0x0C, 1138}));
}

std::string console_text(const std::vector<u32>& words) {
  std::string text(words.size() * 4, '\0');
  std::memcpy(text.data(), words.data(), text.size());
  return text.substr(0, text.find('\0'));
}

TEST(GameScriptCommands, DebugPrintsReachTheConsole) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kConsole});
  const std::string text = console_text(runs[kConsole].globals);
  // One line a print: the integer formats by width and by the script flags, the float and
  // address formats; the texts held back by a value of 1 and by the debug level are not there.
  EXPECT_EQ(text,
            "0xfffffffb(-5) \n0xffffffff(-1) \n0xffff8000(-32768) \n1.50 \n0x00001234 \n-5 \n"
            "0xfffffffb \nshown\n");
}

TEST(GameScriptCommands, SceneGroupsDriveTheShootingScene) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kScene});
  const std::vector<u32>& g = runs[kScene].globals;
  ASSERT_EQ(g.size(), 24u);
  EXPECT_LT(runs[kScene].frames, 200u) << "the waits went on";
  const std::vector<u32> want = {
      700, 3, 9999999, 1, 0x138, 0, 9999999, bits(1.0f), bits(6.0f), bits(1.0f), 0, 7, 3, bits(2.0f), 2,
      bits(0.0f), bits(2.0f)};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g[i], want[i]) << "g" << i;
  EXPECT_NEAR(value(g[17]), 1.0f, 1e-6) << "the orbit a quarter turn on";
  EXPECT_EQ((std::vector<u32>(g.begin() + 18, g.end())),
            (std::vector<u32>{1, bits(30.0f), bits(-1.0f), 2, 0, 0}));
}

// Frames into 1/256 frames through hundredths: float, double and float, as the command rounds.
float clock_of(float frames) {
  const float hundredths = frames * 100.0f;
  return static_cast<float>(static_cast<double>(hundredths) * 256.0 / 100.0);
}

TEST(GameScriptCommands, MenusPartKindsModelPartsAndTasks) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kMenus});
  const std::vector<u32>& g = runs[kMenus].globals;
  ASSERT_EQ(g.size(), 48u);
  ASSERT_NE(clock_of(0.3245913088321686f), 0.3245913088321686f * 256.0f) << "the case where one rounding would differ";
  const std::vector<u32> kinds = {0x1234, 0x2, 0x2, 0x4, 0x14, 7, 6, 0x34, 0x44, 0x2000, 11, 8, 1, 18,
                                  static_cast<u32>(-5)};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 15), kinds);
  const std::vector<u32> helpers = {100, static_cast<u32>(-20), 7, 8, bits(clock_of(0.3245913088321686f)), 7};
  EXPECT_EQ(std::vector<u32>(g.begin() + 15, g.begin() + 21), helpers);
  const std::vector<u32> model_part = {5, 0, 0x4080, 0xFFFFFFFFu, 4, 0x4000, 0x8, 0x412, 0, 11, 1, 0x80, 0};
  EXPECT_EQ(std::vector<u32>(g.begin() + 21, g.begin() + 34), model_part);
  const std::vector<u32> tasks = {0, 0, 0, 0xF0, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<u32>(g.begin() + 34, g.begin() + 45), tasks);
  EXPECT_EQ(runs[kMenus].frames, 0u);
}

TEST(GameScriptCommands, PracticeSettingsAndComboQueries) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kRankPlaces});
  const std::vector<u32>& g = runs[kPractice].globals;
  ASSERT_EQ(g.size(), 64u);
  const std::vector<u32> combos = {0, 3, 0, 5, 0, 5, 5, 0, 0, 1, 0, 1, 0, 1};
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 14), combos);
  const std::vector<u32> settings = {0x17, 0x17, 0x20, 0x20, 0x17, 0x20, 0xA000000, 0, 1, 1, 0, 1, 0, 7, 7,
                                     8, 9, 9, 2, 2, 7, 0, 0x4, 0, 1, 2, 3, 0x14, 0, 2};
  EXPECT_EQ(std::vector<u32>(g.begin() + 14, g.begin() + 44), settings);
  EXPECT_EQ(std::vector<u32>(g.begin() + 44, g.begin() + 48), (std::vector<u32>{1, 0, 1, 0}));
  ASSERT_EQ(runs[kRankPlaces].globals.size(), 2u);
  EXPECT_EQ(g[48], runs[kRankPlaces].globals[0]) << "game mode 5: the overall ranking";
  EXPECT_EQ(g[49], runs[kRankPlaces].globals[1]) << "game mode 4: the character's";
  EXPECT_EQ(std::vector<u32>(g.begin() + 50, g.begin() + 58), (std::vector<u32>{0, 2, 0, 77, 7024, 0, 0, 0}));
}

// The name column of a character's row in the characters' data file.
std::string character_name(int id) {
  std::istringstream rows(read_text(CHARACTERS_CSV));
  for (std::string row; std::getline(rows, row);) {
    if (row.empty() || row[0] == '#') continue;
    std::istringstream fields(row);
    std::string field_id, code, name;
    std::getline(fields, field_id, ',');
    std::getline(fields, code, ',');
    std::getline(fields, name, ',');
    if (field_id == std::to_string(id)) return name;
  }
  return {};
}

float fog_default_near = 100, fog_default_far = 900;
constexpr u32 kFogDefaultColour = 0x11223344;

// The views script's checks from g360: each word as its comment says, computed from the
// rules of the commands.
TEST(GameScriptCommands, RenderFogLightViewPauseAndCameraCommands) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kViewReadback});
  const std::vector<u32>& g = runs[kViews].globals;
  ASSERT_EQ(g.size(), 480u);
  const auto neg = [](int32_t v) { return static_cast<u32>(v); };
  const std::vector<u32> want = {
      1, 2, 3, 4, 5,                                         // markers behind the read-only forms
      0xFF000000u | 0x33u << 16 | 0x22u << 8 | 0x11u,        // slot 1 from 0x00332211
      bits(fog_default_near), bits(fog_default_far), kFogDefaultColour,
      bits(10), bits(20), bits(30), bits(40), 0xBB, 0xAA, 5,  // start: pairs, from D to A, frames B
      bits(50), bits(fog_default_near), bits(60), bits(fog_default_far), 0xCC, kFogDefaultColour, 6,
      bits(10), bits(20), 0xDD, 7,                           // fade to: the to values, frames B
      0, 0,                                                  // no camera: no view data
      0, 0, bits(5.0f),                                      // ... and the screen point untouched
      1, bits(1), 0, bits(4), 0, 9, 4,                       // eye move: curve 7 over 9 frames -> 4
      neg(-9)};
  ASSERT_LT(360 + want.size(), g.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g[360 + i], want[i]) << "g" << 360 + i;
  const u32 roll_units = static_cast<u32>(static_cast<int32_t>(182.04444f * 90.0f));
  const std::vector<u32> moves = {
      neg(-4),                                   // -9 frames: the limit is -4
      bits(7), bits(8), bits(1.5f),              // from the current eye
      bits(11),                                  // from the orbit target
      bits(1), bits(4), neg(-3), 2,              // local slots, delay 3
      bits(1), bits(4), bits(1), neg(-2), 4,     // z from x; frames 8 limit curve 9 to 4
      bits(90), 1,                               // roll from 16384 units
      bits(22.5f), bits(30), 2,                  // half of 8192 units of field of view
      bits(1.0f), bits(2.5f),                    // factor 0 -> 1.0
      roll_units,
      bits(2), bits(8), 4, bits(3),              // scalar move, then from its value
      0x1234,
      0x10, 0,                                   // the battle word's hold bit set, cleared
      77, 0,                                     // the stick at rest: r19 kept, r21 0
      10, 10, 0};                                // 10 sin 90, 10 cos 0, 10 cos 90
  ASSERT_LT(415 + moves.size(), g.size());
  for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(g[415 + i], moves[i]) << "g" << 415 + i;
  // 17 picks give every track once; the 18th starts a new round. Empty lists give 0.
  const std::vector<u32> picks(g.begin() + 450, g.begin() + 467);
  EXPECT_EQ(std::set<u32>(picks.begin(), picks.end()).size(), 17u);
  EXPECT_EQ(std::count(picks.begin(), picks.end(), g[467]), 1) << "the 18th pick is one of the 17";
  EXPECT_EQ((std::vector<u32>(g.begin() + 468, g.begin() + 472)), (std::vector<u32>{0, 0, 0, 0}));
  EXPECT_EQ(runs[kViewReadback].globals, (std::vector<u32>{0xC0000000u + 0x34u * 0x10101u}))
      << "the clear colour's grey from the word's low byte";
}

TEST(GameScriptCommands, ConsoleCommandsPrintCopiesAndCheckedNames) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kConsoleLines});
  // The inline text prints the same twice (the console's NULs land in a copy); ids 92 and -1
  // print nothing.
  EXPECT_EQ(console_text(runs[kConsoleLines].globals),
            "ab\ncd\nab\ncd\n" + character_name(1) + "\n-5\nff\n7\nxy\n");
  EXPECT_FALSE(character_name(1).empty());
}

// Rows of a 4 x 4 matrix, points as row vectors; a turn about one axis as the game builds it
// (the two other axes a, b: m[a][a] = m[b][b] = cos, m[a][b] = sin, m[b][a] = -sin).
using Mat = std::array<std::array<double, 4>, 4>;
Mat identity() {
  Mat m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
  return m;
}
Mat turn(int axis, double degrees) {
  Mat m = identity();
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  const double r = degrees * M_PI / 180.0;
  m[a][a] = m[b][b] = std::cos(r);
  m[a][b] = std::sin(r);
  m[b][a] = -std::sin(r);
  return m;
}
Mat operator*(const Mat& x, const Mat& y) {
  Mat out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) out[i][j] += x[i][k] * y[k][j];
    }
  }
  return out;
}

// The stage script on the float host model (stage_fixture.h): each global as its comment in
// stage.sq says, the values worked from the stage commands' rules.
TEST(GameScriptCommands, StageAndCollisionCommandsOnAHostModel) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kStage});
  const std::vector<u32>& g = runs[kStage].globals;
  ASSERT_EQ(g.size(), 256u);
  EXPECT_LT(runs[kStage].frames, 200u);
  const u32 no = 0, yes = 1, minus1 = 0xFFFFFFFFu;
  const std::vector<u32> checks = {
      1, 2, 3, 4, 0x00FFFFFF, 0x00FFFFFF, 5,   // lengths; the fixed position test
      no, 6, no,                               // no stage: stage_is, a stage model row read, hook 32
      no, yes, yes, yes, no, no, yes,          // the root (1, 2, 3) against boxes and ranges
      yes, no, no, 77, yes,                    // position tests 1 and 3 (r21 kept)
      // angle sectors, then the position test's sector form
      yes, no, yes, yes, no, yes, yes, no, no, no, yes, yes, no,
      bits(2.0f), bits(24.5f), 1, bits(24.0f), bits(24.0f),        // layer scroll
      0xFA112233u, 1, 0xF0112233u, 0x05112233u, 0, 0x05112233u};  // colour pulse
  for (std::size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(g[i], checks[i]) << "g" << i;
  // The texture matrix turned about z by 90, then 180 degrees.
  const Mat quarter = turn(2, 90), half = turn(2, 180);
  const double turned[] = {quarter[0][0], quarter[0][1], quarter[1][0], quarter[1][1], half[0][0], half[1][1]};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(value(g[46 + i]), turned[i], 1e-4) << "g" << 46 + i;
  const std::vector<u32> sheets_and_nodes = {
      bits(0.5f), bits(0.25f), 13, 0, bits(1.25f), 8,             // sheet cells 6 and 20
      bits(9.0f), bits(9.5f), 8,                                   // no frames, cells or rows
      bits(0.25f), bits(0.75f), bits(9.0f), bits(3.0f), bits(4.0f),  // offsets from operands
      bits(2.0f), bits(3.0f), bits(4.0f), bits(2.0f),              // scales a quarter on
      bits(5.0f), bits(6.0f), bits(7.0f),                          // no steps: the end set
      yes, no,                                                     // stage_is with a stage
      bits(4.0f), bits(6.0f), bits(1.0f), bits(5.0f), bits(5.0f), bits(5.0f)};
  for (std::size_t i = 0; i < sheets_and_nodes.size(); ++i) {
    EXPECT_EQ(g[52 + i], sheets_and_nodes[i]) << "g" << 52 + i;
  }
  // Node 0 at (5, 6, 5) turned by y 90 then x 90 (z 0 skipped), then by z 90.
  Mat node = identity();
  node[3] = {5, 6, 5, 1};
  node = node * (identity() * turn(1, 90) * turn(0, 90)) * turn(2, 90);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      const std::size_t at = 81 + 3 * static_cast<std::size_t>(row) + static_cast<std::size_t>(col);
      EXPECT_NEAR(value(g[at]), node[row][col], 1e-4) << "row " << row << " col " << col;
    }
  }
  EXPECT_EQ(g[93], g[82]) << "the bone matrix follows the node matrix";
  const std::vector<u32> forced_and_words = {
      7, yes, no, yes, 77, minus1, 0x00FFFFFF, yes, yes, yes, no,  // forced by stage flag 0x10
      0x310, 0x210, 0x200, 0x210, 0, 0,                            // the object's flags word
      1234, 0, 4321, 0, minus1,                                    // the stage's words
      8, yes, no, yes, no,                                         // bounds; rule bit 27; side bit 7
      0, 1, 2, 3, 4, 5, 6, 7, minus1,                              // the camera's octants
      1, 0x6, 1, 0x7, 0x6, 9};                                     // a volume collision object
  for (std::size_t i = 0; i < forced_and_words.size(); ++i) {
    EXPECT_EQ(g[94 + i], forced_and_words[i]) << "g" << 94 + i;
  }
  EXPECT_EQ(std::vector<u32>(g.begin() + 136, g.begin() + 200), std::vector<u32>(64, 0));
}

TEST(GameScriptCommands, StreamRowsReadTheirOperandsAndAnswerNoWhileSoundIsOff) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kStreams});
  // Markers behind the rows; no flag, stream or channel answers yes; 28/16 keeps r19.
  EXPECT_EQ(runs[kStreams].globals,
            expected_globals(32, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 77, 0}));
}

TEST(GameScriptCommands, SoundRowsReleaseUnkeptBanksAndReadTheStreamRecordsWord) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kSoundBanks});
  // Markers behind the rows; streams 1 and 3 answer the words the fixture put in their
  // records, stream 4 none. Then bank 5's and bank 6's flags after the run.
  EXPECT_EQ(runs[kSoundOn].globals, expected_globals(8, {1, 2, 0x5EED0001, 0x5EED0001, 0x5EED0003, 0, 3}));
  constexpr u32 kLoaded = 0x1, kKept = 0x2;
  EXPECT_EQ(runs[kSoundBanks].globals, (std::vector<u32>{0, kLoaded | kKept}));
}

// The layout groups' set-up, variables, branch, shared array, borrow and register moves
// (layouts.sq), each global as its comment there says.
TEST(GameScriptCommands, LayoutSetUpVariablesAndBorrowedBindings) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kLayouts});
  const u32 minus = 0xFFFFFFFFu;
  const std::vector<u32> checks = {
      4, 0, 3, 2,                          // part_select: past the end, clamped below and above, by entry
      1, 1, 0,                             // text_is_empty of "", of 0 and of "A"
      12,                                  // 0x7FFFFF05 and 5 are one entry
      1, 2, 1, 2,                          // -1 < 0 jumps, 0 < -1 not; and, nand
      0x80000000u, minus, 1, 0, 5,         // wrap past INT_MAX; -7 mod 3, 7 mod -3; / 0, mod 0
      0x80000000u, 0, minus - 2,           // INT_MIN / -1, INT_MIN mod -1, -7 / 2
      55, 0, 0x10000, 9, minus - 8,        // the index forms, random mod 0, x, negation
      4, 77, 7, 0, 9,                      // the shared array
      2, 0,                                // the borrowed table, the own one untouched
      0xAAAAFFFEu, 0xFFFFFFFEu, 9, 9, 105,  // group 51
      30, 0x1234};                         // a data table's word; the shared 2D word
  EXPECT_EQ(runs[kLayouts].globals, expected_globals(48, checks));
  EXPECT_EQ(runs[kLayouts].frames, 0u);
}

// The parts, tracks and boxes (layout_parts.sq): the queries' globals, then each field that
// the script's commands set, read back from g13 on as the script lists them.
TEST(GameScriptCommands, LayoutPartsTracksAndTextBoxes) {
  const auto runs = checked_runs();
  ASSERT_GT(runs.size(), std::size_t{kTextPart});
  const std::vector<u32> queries = {0x402, 0, 0x402, 9,  // set up live; no picture; the query's mark; first above last
                                    0, 12, 12, 63, 13,   // no picture; the rectangle from the truncated left
                                    0, 300, 300, 0xFFFFFFFFu};  // the first box; selector 7; counts; no box 9
  const std::vector<u32> fields = {
      // part 0: the edge copy (u of corners 0, 1 from 0, v of 0, 2 from 0, u of 2, 3 from 2,
      // v of 1, 3 from 1), speed 2.75 as 2, a decay factor 0.9 as 0, orbit_arc with n = 0
      bits(0.5f), bits(1.5f), bits(0.5f), bits(3.5f), bits(4.5f), bits(1.5f), bits(4.5f), bits(3.5f),
      bits(2.0f), 0,
      0, bits(10.0f), bits(20.0f), bits(5.0f), bits(10.0f), 0, 0, 0, 0, 0,
      // part 1: orbit_arc of 4 steps, shake decay 100 as 1, a picture of no size keeping its
      // texture coordinates
      1, bits(10.0f), bits(20.0f), bits(5.0f), bits(10.0f), bits(22.5f), bits(1.0f), bits(1.0f), 0, 4,
      2, 0, bits(8.0f), 0, bits(4096.0f), bits(1.0f), bits(8.0f), 0,
      0, 0, 0, bits(1.0f), bits(1.0f), 0, bits(1.0f), bits(1.0f),
      // part 2: alpha_fade keeping RGB, scale_set
      2, 0, 2560, 512, 0, 0, 256, 0x11223344, 0x80223344, 0x11223344,
      bits(150.0f),
      // part 3: rot_spin_count keeping its count, color_tween, shake decay 90, pos_tween in
      // frames x 256, pixels over the 100 x 50 picture
      0x80000080u, 0, bits(5.0f),
      2, 0, 2048, 512, 0, 16, 240, 0xFFFFFFFFu, 0xFF00FF00u,
      bits(0.9f),
      2, 0, 1024,
      bits(0.1f), bits(0.1f), bits(0.5f)};
  std::vector<u32> checks = queries;
  checks.insert(checks.end(), fields.begin(), fields.end());
  ASSERT_EQ(checks.size(), 89u);
  const std::vector<u32>& g = runs[kLayoutParts].globals;
  ASSERT_EQ(g.size(), 96u);
  for (std::size_t i = 0; i < checks.size(); ++i) EXPECT_EQ(g[i], checks[i]) << "g" << i;
  // The box's fade: its own part's corner 0 tweens to the colour over 2 s = 60 frames.
  const std::vector<u32>& own = runs[kTextPart].globals;
  ASSERT_EQ(own.size(), 10u);
  EXPECT_EQ((std::vector<u32>{own[0], own[2], own[8]}), (std::vector<u32>{2, 60 * 256, 0x80112233u}));
  ASSERT_EQ(runs[kProgramBase].globals.size(), 2u);
  EXPECT_EQ(runs[kProgramBase].globals[0], 1u) << "font index 1 loads nothing into slot 255";
}

// The three tables after the relocations, in both builds: offsets in two-word entries made
// addresses in place, in three-word entries into the third word, and a table relocated twice
// holding the base twice.
TEST(GameScriptCommands, LayoutTextTablesAreRelocatedInPlace) {
  const auto check = [](const std::vector<ScriptRun>& runs) {
    ASSERT_GT(runs.size(), std::size_t{kRelocated});
    const u32 base = runs[kProgramBase].globals.at(1);
    EXPECT_EQ(runs[kRelocated].globals,
              (std::vector<u32>{1, base + 0x40, 2, base + 0x80,               // pairs
                                1, 0x44, base + 0x44, 2, 0x84, base + 0x84,   // triples
                                1, 2 * base + 0x10}));                       // twice
  };
  check(runs_of(recompiled()));
  check(runs_of(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_SCRIPT_CMDS_PROGRAM_LINUX_ELF)));
}

// Group 90 hands its instruction to the effect commands: the fading light placed at the
// script's position with both sequence result registers (r21, r19) its address, the next
// instruction found after the ten words, the reset through the head word alone; in both
// builds. The frame command without an emitter answers 0 in both, and a null frame's row
// takes its words. A plain tint made from five words answers itself in r21 and r19, and its
// pass mask changes through r21 (its hold the second word). A screen wave made from a block
// of the script's data (through the package's data) answers itself in both registers. An ask,
// a body part's list and a fighter query answer in both registers too.
TEST(ScriptCommands, EffectCommandsThroughGroup90) {
  const auto check = [](const std::vector<ScriptRun>& runs) {
    ASSERT_GT(runs.size(), static_cast<std::size_t>(kEffects));
    const std::vector<u32>& g = runs[kEffects].globals;
    ASSERT_EQ(g.size(), 24u);
    EXPECT_NE(g[7], 0u);
    EXPECT_EQ(g[0], g[7]);
    EXPECT_EQ(g[1], g[7]);
    EXPECT_EQ(g[2], 0x40800000u);  // x 4.0
    EXPECT_EQ(g[3], 0xFF306090u);
    EXPECT_EQ(g[4], 10u);
    EXPECT_EQ(g[5], 4u);
    EXPECT_EQ(g[6], 3u);  // off
    EXPECT_EQ(g[8], 0u);
    EXPECT_EQ(g[9], 0u);
    EXPECT_NE(g[10], 0u);
    EXPECT_EQ(g[11], g[10]);
    EXPECT_EQ(g[12], 0x40u);
    EXPECT_EQ(g[13], 4u);
    EXPECT_NE(g[14], 0u);  // the screen wave from the package's data
    EXPECT_EQ(g[15], g[14]);
    EXPECT_EQ(g[16], 0x20u);
    EXPECT_EQ(g[17], 0xFF8040C0u);
    // An unanswered ask, a node list's end and no fighter's distance in r21 and r19.
    EXPECT_EQ(std::vector<u32>(g.begin() + 18, g.end()), (std::vector<u32>{0, 0, 1, 1, 0, 0}));
  };
  check(runs_of(recompiled()));
  check(runs_of(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_SCRIPT_CMDS_PROGRAM_LINUX_ELF)));
}

// Groups 85 and 86 from a sequence script, in both builds: the effect id list keeps 12 ids
// (a 13th is dropped until one is removed), the kill request test falls through only for a
// request addressed to the owner id with a code below 1001 (or -1), the handle table adds,
// finds and removes, an absent listener slot and a null fighter answer 0, a generator draw
// lies in its range and is also in r21, and an effect-script task that cannot be had answers
// 0 in both result registers. Emitters placed from one block or two send with the id of no
// owner or none, their code, the block's words and the points they were given. A task's
// binding gets its colour clock started; binding without a template or model answers 0.
TEST(ScriptCommands, EffectSpawnsAndManagement) {
  const auto check = [](const std::vector<ScriptRun>& runs) {
    ASSERT_GT(runs.size(), static_cast<std::size_t>(kEffectGroups));
    const std::vector<u32>& g = runs[kEffectGroups].globals;
    ASSERT_EQ(g.size(), 33u);
    const std::vector<u32> lists = {1, 0, 0, 0, 1, 1};
    EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 6), lists);
    const std::vector<u32> kills = {1, 0, 0, 1};
    EXPECT_EQ(std::vector<u32>(g.begin() + 6, g.begin() + 10), kills);
    EXPECT_EQ(g[10], 0x1234u);
    EXPECT_EQ(g[11], 0u);
    EXPECT_EQ(g[12], 0u);
    EXPECT_EQ(g[13], 0u);
    EXPECT_EQ(g[14], 0u);
    EXPECT_GE(g[15], 10u);
    EXPECT_LT(g[15], 20u);
    EXPECT_EQ(g[16], g[15]);
    EXPECT_EQ(g[17], 0u);
    EXPECT_EQ(g[18], 0u);
    EXPECT_EQ(g[20], 1u);
    const std::vector<u32> one_block = {0xFFFFFFFFu, 1400, 12, std::bit_cast<u32>(0.1f)};
    EXPECT_EQ((std::vector<u32>{g[19], g[21], g[22], g[23]}), one_block) << "target, code, I12, V7's y";
    const std::vector<u32> two_blocks = {0, 1401, 32, std::bit_cast<u32>(7.5f)};
    EXPECT_EQ(std::vector<u32>(g.begin() + 24, g.begin() + 28), two_blocks) << "target, code, I12, V7's x";
    const std::vector<u32> clock = {1, std::bit_cast<u32>(5.0f), std::bit_cast<u32>(9.0f)};
    EXPECT_EQ(std::vector<u32>(g.begin() + 28, g.begin() + 31), clock) << "active, lower and upper bounds";
    EXPECT_EQ(g[31], 0u) << "no template: nothing bound";
    EXPECT_EQ(g[32], 0u) << "no model: nothing bound";
  };
  check(runs_of(recompiled()));
  check(runs_of(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_SCRIPT_CMDS_PROGRAM_LINUX_ELF)));
}

}  // namespace
