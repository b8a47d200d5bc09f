// Group 88 recompiled on the two test fighters and the fixture's zeroed shot (r13): every row
// ends where its length says; the field selectors write their offsets of fighter 0's slot
// records (x 0.01, 0x24's OR, 0x25's add, the pairs, the random forms against host models of
// the effect generator, floats kept as integer hundredths); the row tables' loads; shots fired
// from the slot's records with their kind set-up, set and binding, counted (live, by effect
// number) and found by id; the shot's word; the shot system started once and ended; the
// fighter's shot sources; the aim at the shot three frames back against atan2; and slots,
// rows, pairs, sources, registers, missing entries, null shots and undefined selectors stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fighter_guest.h"
#include "game_script_fighter_cmds_program.h"

namespace {

using fighter_guest::as_float;
using fighter_guest::float_bits;
using fighter_guest::globals_of;
using fighter_guest::num;
using kelprun::u32;

// The slot records where the test program's link put them.
namespace symbols = recompiled_game_script_fighter_cmds::symbols;
constexpr u32 kDefinitions = symbols::sym_ShotScratchParams;
constexpr u32 kParameters = symbols::sym_ShotScratchKinds;
constexpr u32 kFromTable = symbols::sym_ShotScratchFromTable;
constexpr u32 kSources = symbols::sym_ShotSources;
constexpr u32 kSourceBytes = 4 + 236 + 172;

std::string f(float v) { return num(static_cast<int32_t>(float_bits(v))); }

// Row 0 of both tables (fighter 0's slot) holds one zeroed source.
const std::string kRowTables =
    "  row_b_set #0, 0, srow\n  row_a_set #0, 0, srow\n  jmp go\nsrow: .word src, -1\nsrc: .word " +
    [] {
      std::string zeros = "0";
      for (int i = 1; i < 64; ++i) zeros += ", 0";
      return zeros;
    }() + "\ngo:\n";

const char* const kShotRows[] = {
    "shot_fire r2, #0, 0, 0, 0, -1, 0", "fighter_shot_source r2, 0, src", "shot_count_live r2, 0",
    "shot_value_by_id r2, 1000", "shot_by_id r2, 1000", "shot_load_rows r2, 0, 0, 0", "shot_load_def_row r2, 1, 0", "shot_load_param_row r2, 2, 0",
    "shot_def_field r2, 0\n  .word 5", "shot_param_field r2, 3\n  .word 5", "shot_aim_angle r2, r13",
    "shot_set_word r13, #4", "row_b_set #0, 1, 0", "row_a_set #0, 1, 0", "shot_count_kind r2, 3",
    "shot_system_init", "shot_reset_all",
};

TEST(ShotForms, EveryRowEndsWhereItsLengthSays) {
  fighter_guest::check_row_lengths({88}, kShotRows, {}, kRowTables);
}

// The record words of fighter 0's slot 0 after the body, offsets in bytes.
std::vector<u32> record_words(const std::string& body, u32 record, const std::vector<u32>& offsets) {
  std::string s = body + "  mov r9, #" + num(record) + "\n";
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    s += "  mov [h44+" + num(4 * static_cast<int64_t>(i)) + "], [r9+" + num(offsets[i]) + "]\n";
  }
  return globals_of(s, 1, 32);
}

TEST(ShotCases, DefinitionSelectorsWriteTheirOffsets) {
  struct Case {
    u32 selector;
    std::vector<int64_t> values;  // inline words
    std::vector<u32> offsets;     // where they land, in order
    bool scaled;
  };
  const Case cases[] = {
      {0, {1}, {0}, false},        {1, {2}, {12}, false},        {2, {3}, {16}, false},       {3, {4}, {20}, false},
      {4, {5}, {8}, false},        {5, {6}, {4}, false},         {6, {7}, {48}, false},       {8, {8, 9}, {116, 120}, false},
      {9, {1, 2, 3}, {124, 128, 132}, false}, {0x0D, {9}, {232}, false}, {0x0F, {10}, {160}, false}, {0x10, {11}, {168}, false},
      {0x13, {12}, {112}, false},  {0x14, {13}, {24}, false},    {0x15, {14}, {28}, false},   {0x16, {15}, {32}, false},
      {0x17, {16}, {36}, false},   {0x18, {17}, {40}, false},    {0x19, {18}, {44}, false},   {0x1A, {19}, {52}, false},
      {0x1B, {20}, {56}, false},   {0x1C, {21}, {144}, false},   {0x1E, {22}, {148}, false},  {0x1F, {23, 24}, {136, 140}, false},
      {0x20, {1, 2, 3, 4, 5}, {76, 80, 84, 88, 92}, false},   {0x21, {6, 7, 8, 9}, {172, 176, 180, 184}, false},
      {0x22, {1, 2, 3, 4, 5, 6}, {172, 176, 180, 184, 192, 196}, false}, {0x23, {25}, {60}, false},
      {0x26, {26}, {64}, false},   {0x27, {27}, {68}, false},    {0x28, {28}, {72}, false},
      {0x11, {250, -50}, {96, 100}, true}, {0x12, {1, 1000}, {104, 108}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("selector " + num(c.selector));
    std::string words;
    for (const int64_t v : c.values) words += (words.empty() ? "" : ", ") + (c.scaled ? f(static_cast<float>(v)) : num(v));
    const std::vector<u32> g = record_words("  shot_def_field r2, " + num(c.selector) + "\n  .word " + words + "\n",
                                            kDefinitions, c.offsets);
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
      if (c.scaled) {
        EXPECT_EQ(g[i], float_bits(static_cast<float>(c.values[i]) * 0.01f)) << c.offsets[i];
      } else {
        EXPECT_EQ(g[i], static_cast<u32>(c.values[i])) << c.offsets[i];
      }
    }
  }
  // 0x0A: two words and bit 0x8 into +16; 0x0C: pair n; 0x0E: +232 cleared without a word;
  // 0x24 ORs into +12 and 0x25 adds to +48.
  const std::vector<u32> g = record_words(
      "  shot_def_field r2, 2\n  .word 0x101\n  shot_def_field r2, 0x0A\n  .word 30, 31\n"
      "  shot_def_field r2, 0x0C\n  .word 2, 40, 41\n  shot_def_field r2, 0x0D\n  .word 5\n  shot_def_field r2, 0x0E\n"
      "  shot_def_field r2, 1\n  .word 0x30\n  shot_def_field r2, 0x24\n  .word 0x5\n"
      "  shot_def_field r2, 6\n  .word 100\n  shot_def_field r2, 0x25\n  .word -30\n",
      kDefinitions, {16, 152, 156, 216, 220, 232, 12, 48, 200});
  EXPECT_EQ(g[0], 0x109u);
  EXPECT_EQ(g[1], 30u);
  EXPECT_EQ(g[2], 31u);
  EXPECT_EQ(g[3], 40u);
  EXPECT_EQ(g[4], 41u);
  EXPECT_EQ(g[5], 0u);
  EXPECT_EQ(g[6], 0x35u);
  EXPECT_EQ(g[7], 70u);
  EXPECT_EQ(g[8], 0u) << "pair 0 untouched";
  // Fighter 1 writes its own slot's record, 236 bytes on.
  const std::vector<u32> other = record_words("  shot_def_field r3, 0\n  .word 77\n", kDefinitions, {0, 236});
  EXPECT_EQ(other[0], 0u);
  EXPECT_EQ(other[1], 77u);
}

// The effect generator (seed A): seed x 214013 + 2531011, the top half scaled.
struct EffectSeed {
  u32 seed;
  uint32_t top() {
    seed = seed * 214013u + 2531011u;
    return seed >> 16;
  }
  int32_t integer(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>((top() * static_cast<u32>(hi - lo)) >> 16); }
  float real(float lo, float hi) { return lo + (static_cast<float>(top()) * (hi - lo)) / 65536.0f; }
};

TEST(ShotCases, ParameterSelectorsAndTheirRandomForms) {
  const std::vector<u32> plain = record_words(
      "  shot_param_field r2, 0\n  .word 1, 2, 3, 4\n  shot_param_field r2, 3\n  .word 9\n"
      "  shot_param_field r2, 6\n  .word 11, 12, 13, 14, 15, 16\n  shot_param_field r2, 8\n  .word 21, 22\n",
      kParameters, {4, 16, 40, 72, 80, 84, 88, 96, 64, 68});
  EXPECT_EQ(std::vector<u32>(plain.begin(), plain.begin() + 10), (std::vector<u32>{1, 4, 9, 11, 13, 0, 14, 16, 21, 22}));
  // 7 adds floats to the integer hundredths +8, +12, +16, keeping the sum's integer part
  // (toward zero; beyond 32 bits 0x7FFFFFFF).
  const std::vector<u32> added = record_words("  shot_param_field r2, 0\n  .word 0, 150, -200, 0\n"
                                              "  shot_param_field r2, 7\n  .word " + f(0.75f) + ", " + f(0.5f) + ", " + f(3.0e9f) + "\n",
                                              kParameters, {8, 12, 16});
  EXPECT_EQ(std::vector<u32>(added.begin(), added.begin() + 3), (std::vector<u32>{150, static_cast<u32>(-199), 0x7FFFFFFFu}));
  // 2: four angles drawn from their ranges; the seed starts at 0 in the fixture's memory, so
  // the draws follow the model from 0.
  EffectSeed model{0};
  std::vector<int32_t> angles;
  const int32_t ranges[4][2] = {{0, 100}, {-50, 50}, {1000, 1001}, {0, 65536}};
  for (const auto& r : ranges) angles.push_back(model.integer(r[0], r[1]));
  const std::vector<u32> drawn = record_words("  shot_param_field r2, 2\n  .word 7, 0, 100, -50, 50, 1000, 1001, 0, 65536\n",
                                              kParameters, {20, 24, 28, 32, 36});
  EXPECT_EQ(drawn[0], 7u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int32_t>(drawn[1 + i]), angles[i]) << i;
  EXPECT_EQ(drawn[3], 1000u) << "a range of one value";
  // 5 and 9: effect_rand over float ranges, stored as the draw's integer part (the offsets and
  // the speed are integer hundredths); the draws follow the model from seed 0.
  EffectSeed seed{0};
  const auto part = [&seed](float lo, float hi) { return static_cast<u32>(static_cast<int32_t>(seed.real(lo, hi))); };
  const u32 speed = part(0.0f, 100000.0f), x = part(-300.0f, 300.0f), y = part(10.5f, 10.5f), z = part(-7.9f, -7.9f);
  const std::vector<u32> floats = record_words("  shot_param_field r2, 5\n  .word " + f(0.0f) + ", " + f(100000.0f) + ", 3, 4, 5\n"
                                               "  shot_param_field r2, 9\n  .word 6, " + f(-300.0f) + ", " + f(300.0f) + ", " +
                                                   f(10.5f) + ", " + f(10.5f) + ", " + f(-7.9f) + ", " + f(-7.9f) + "\n",
                                               kParameters, {48, 52, 56, 60, 4, 8, 12, 16});
  EXPECT_EQ(std::vector<u32>(floats.begin(), floats.begin() + 8), (std::vector<u32>{speed, 3, 4, 5, 6, x, y, z}));
  EXPECT_EQ(speed, 57u);
  EXPECT_EQ(x, static_cast<u32>(-229)) << "toward zero";
  EXPECT_EQ(y, 10u);
  EXPECT_EQ(z, static_cast<u32>(-7));
}

TEST(ShotCases, RowTableLoadsAndTheirRows) {
  // Row 0 (fighter 0's slot) of table B names the definition's source, of table A the
  // parameters' (word 0 the kind). Both from-table words are cleared by the full load.
  const std::string tables = "  row_b_set #0, 0, brow\n  row_a_set #0, 0, arow\n  jmp past\nbrow: .word bsrc, -1\n"
                             "arow: .word asrc, -1\nbsrc: .word 0x11, 0x22, 0x33, 0x44\n  .word 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
                             "  .word 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
                             "asrc: .word 0, 5, 6, 7, 8, 9, 10\n  .word 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
                             "  .word 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\npast:\n";
  const std::string body = tables + "  mov r9, #" + num(kFromTable) + "\n  mov [r9+0], #1\n  mov [r9+48], #2\n"
                           "  shot_load_rows r2, 0, 0, 0\n  mov [h44+0], [r9+0]\n  mov [h44+4], [r9+48]\n"
                           "  mov r9, #" + num(kParameters) + "\n  mov [h44+8], [r9+4]\n  mov [h44+12], [r9+16]\n"
                           "  mov [r9+4], #0\n  mov r10, #" + num(kFromTable) + "\n  mov [r10+0], #3\n"
                           "  shot_load_param_row r2, 2, 0\n  mov [h44+16], [r9+4]\n  mov [h44+20], [r10+0]\n";
  const std::vector<u32> g = globals_of(body, 1, 16);
  EXPECT_EQ(g[0], 0u);
  EXPECT_EQ(g[1], 0u);
  EXPECT_EQ(g[2], 5u);
  EXPECT_EQ(g[3], 8u);
  EXPECT_EQ(g[4], 5u) << "the parameters alone";
  EXPECT_EQ(g[5], 3u) << "which keep the from-table words";
  // Another selector reads nothing more and loads nothing: the word behind it runs as an
  // instruction (nop6, 0x600), which read as a column would name an unset entry and stop.
  const std::vector<u32> other = globals_of("  shot_def_field r2, 0\n  .word 9\n  mov r9, #" + num(kFromTable) +
                                            "\n  mov [r9+0], #4\n  shot_load_def_row r2, 3, 0x600\n  mov r10, #" +
                                            num(kDefinitions) + "\n  mov [h44+0], [r10+0]\n  mov [h44+4], [r9+0]\n"
                                            "  mov [h44+8], #1\n");
  EXPECT_EQ(std::vector<u32>(other.begin(), other.begin() + 3), (std::vector<u32>{9, 4, 1}));
  // A missing entry (-1) stops the load.
  fighter_guest::check_faults({{"row_b_set #0, 0, erow\n  jmp go\nerow: .word -1\ngo: shot_load_def_row r2, 1, 0",
                                "row table entry missing"}},
                              88);
}

TEST(ShotCases, AimAtTheShotThreeFramesBack) {
  struct Case {
    float px, pz, dx, dz, speed;
  };
  const Case cases[] = {{3, 4, 1, 0, 0.5f}, {-2, 0.5f, 0, 1, 1.0f}, {1, -6, 0.6f, 0.8f, 0.25f}, {-5, -5, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(num(static_cast<int64_t>(c.px)) + "," + num(static_cast<int64_t>(c.pz)));
    const std::string body = "  mov [r13+1012], #" + f(c.px) + "\n  mov [r13+1020], #" + f(c.pz) + "\n  mov [r13+1048], #" +
                             f(c.dx) + "\n  mov [r13+1056], #" + f(c.dz) + "\n  mov [r13+1060], #" + f(c.speed) +
                             "\n  shot_aim_angle r2, r13\n  mov [h44+0], r19\n";
    const std::vector<u32> g = globals_of(body);
    // Fighter 0 stands at the origin.
    const double x = c.px - c.dx * c.speed * 3.0, z = c.pz - c.dz * c.speed * 3.0;
    const double expected = std::atan2(x, z) * 32768.0 / 3.14159265358979;
    const int32_t angle = static_cast<int16_t>(g[0]);
    EXPECT_NEAR(angle, expected, 8.0) << "16-bit units";
  }
}

TEST(ShotCases, FaultsStopTheGame) {
  fighter_guest::check_faults({{"mov [r2+0], #12\n  shot_def_field r2, 0\n  .word 1", "slot outside 0-11"},
                               {"mov [r2+0], #-1\n  shot_param_field r2, 0\n  .word 1, 2, 3, 4", "slot outside 0-11"},
                               {"shot_def_field #0, 0\n  .word 1", "null object"},
                               {"shot_def_field r2, 7", "undefined shot field"},
                               {"shot_def_field r2, 0x0B", "undefined shot field"},
                               {"shot_def_field r2, 0x1D", "undefined shot field"},
                               {"shot_def_field r2, 0x29", "undefined shot field"},
                               {"shot_param_field r2, 10", "undefined shot field"},
                               {"shot_def_field r2, 0x0C\n  .word 4, 1, 2", "pair outside 0-3"},
                               {"row_b_set #32, 0, 0", "row outside 0-31"},
                               {"row_a_set #-1, 0, 0", "row outside 0-31"},
                               {"row_b_set #0, 0, erow\n  jmp go\nerow: .word -1\ngo: shot_fire r2, #0, 0, 0, 0, 0, 0",
                                "row table entry missing"},
                               {"shot_load_def_row r3, 1, 0", "row table entry missing"},
                               {"shot_fire #0, #0, 0, 0, 0, -1, 0", "null object"},
                               {"shot_aim_angle r2, #0", "null object"},
                               {"shot_set_word #0, #1", "null object"},
                               {"mov [r2+0], #12\n  shot_fire r2, #0, 0, 0, 0, -1, 0", "slot outside 0-11"},
                               {"88.13", "unknown sub-command"}},
                              88);
  // Another selector of the row setters changes nothing and goes on.
  EXPECT_EQ(globals_of("  row_b_set #40, 1, 0\n  mov [h44+0], #1\n")[0], 1u);
}

// Shots from fighter 0's slot: row 0 of table B names a definition source (behaviour 0x200,
// so its task keeps it without an effect), of table A a kind-0 block of life 4.
std::string zeros(int n) {
  std::string z = "0";
  for (int i = 1; i < n; ++i) z += ", 0";
  return z;
}
const std::string kFireTables =
    "  shot_system_init\n  row_b_set #0, 0, frow\n  row_a_set #0, 0, arow\n  jmp fired\nfrow: .word fsrc, -1\n"
    "arow: .word kblk, -1\nfsrc: .word 0, 0, 0x200\n  .word " + zeros(38) + "\nfnext: .word 0\n"
    "kblk: .word 0, 0, 0, 0, 0, 0, 0x4000, 0, 0, 0, 4, 0, 100\n  .word " + zeros(5) + "\nfired:\n";

// The shot's word at `offset` into global n (the shot in r19).
std::string shot_word_to(u32 n, u32 offset) {
  return "  mov [h44+" + num(4 * static_cast<int64_t>(n)) + "], [r10+" + num(offset) + "]\n";
}

TEST(ShotFire, TheSlotsRecordsMakeAShotWithItsTaskAndSet) {
  // B is fighter 1's body model, w0-w2 the effect type, number and tag.
  const std::string body = kFireTables + "  mov r11, [r3+88]\n  shot_fire r2, r11, 2, 17, 44, 0, 0\n  mov r10, r19\n"
                           "  mov [h44+0], r19\n  mov [h44+4], r21\n  mov [h44+8], r11\n" +
                           shot_word_to(3, 40) + shot_word_to(4, 1156) + shot_word_to(5, 1160) + shot_word_to(6, 60) +
                           shot_word_to(7, 336) + shot_word_to(8, 52) + shot_word_to(9, 2820) + shot_word_to(10, 2848) +
                           shot_word_to(11, 1164) + shot_word_to(12, 24) + "  mov [h44+52], r2\n";
  const std::vector<u32> g = globals_of(body, 1, 16);
  ASSERT_NE(g[0], 0u) << "a shot was made";
  EXPECT_EQ(g[1], g[0]) << "r21 as r19";
  EXPECT_EQ(g[3], 0u) << "the kind of the block";
  EXPECT_EQ(g[4], 2u);
  EXPECT_EQ(g[5], 17u);
  EXPECT_EQ(g[6], g[2]) << "the model is B";
  EXPECT_EQ(g[7], 44u) << "the tag";
  EXPECT_EQ(g[8], g[13]) << "owned by fighter 0";
  EXPECT_NE(g[9], 0u) << "the creating context";
  EXPECT_NE(g[10], 0u) << "a task of its kind";
  EXPECT_EQ(g[11], 0u) << "no further definition, no binding";
  EXPECT_EQ(g[12] & 0x200, 0x200u) << "the definition's behaviour word";
}

TEST(ShotFire, ANegativeColumnFiresFromTheRecordsAsTheyAre) {
  // The rows are loaded once; the definition's behaviour word is then changed by a field and
  // the column -1 keeps that change.
  const std::string body = kFireTables + "  shot_load_rows r2, 0, 0, 0\n  shot_def_field r2, 4\n  .word 0x1200\n"
                           "  shot_fire r2, #0, 0, 0, 0, -1, 0\n  mov r10, r19\n" + shot_word_to(0, 24) +
                           "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov r10, r19\n" + shot_word_to(1, 24);
  const std::vector<u32> g = globals_of(body);
  EXPECT_EQ(g[0] & 0x1200, 0x1200u) << "the record as the field left it";
  EXPECT_EQ(g[1] & 0x1200, 0x200u) << "loaded from the row again";
}

TEST(ShotFire, AFurtherDefinitionBindsTheShot) {
  // The source's word +164 names a spawn record whose owner and model words are header words
  // 15 and 16 (indexes 39, 40: the word and record counts), its parameter source the definition
  // itself and its kind block kblk.
  std::string body = kFireTables + "  jmp bound\nspawn: .word 1, 39, 40, 0, 0, 0, 0, 1, fsrc, kblk, 0, 0\nbound:\n";
  body.replace(body.find("fnext: .word 0"), 14, "fnext: .word spawn");
  body += "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov r10, r19\n" + shot_word_to(0, 1164) +
          "  mov r10, [r10+1164]\n" + shot_word_to(1, 40) + shot_word_to(2, 44) + shot_word_to(3, 36) +
          "  mov [h44+16], h39\n  mov [h44+20], h40\n  mov r10, r19\n" + shot_word_to(6, 1168 + 8) +
          shot_word_to(7, 1404 + 40);
  const std::vector<u32> g = globals_of(body);
  ASSERT_NE(g[0], 0u) << "bound";
  EXPECT_EQ(g[1], g[4]) << "owner word: header word 15";
  EXPECT_EQ(g[2], g[5]) << "model word: header word 16";
  EXPECT_NE(g[4], g[5]);
  EXPECT_EQ(g[6], 0x200u) << "the bound parameter record";
  EXPECT_EQ(g[7], 4u) << "the bound kind block's life";
}

TEST(ShotFire, NoPoolAFullOneOrAFailedSetUpGivesNoShot) {
  // Without the shot system nothing is made; the pool holds 90.
  EXPECT_EQ(globals_of("  mov r19, #5\n  shot_fire r2, #0, 0, 0, 0, -1, 0\n  mov [h44+0], r19\n  mov [h44+4], r21\n")[0], 0u);
  const std::string body = kFireTables + "  mov r9, #0\nmore: shot_fire r2, #0, 0, 0, 0, 0, 0\n  ijz r19, full\n"
                           "  iinc r9\n  jmp more\nfull: mov [h44+0], r9\n  shot_count_live r2, 0\n  mov [h44+4], r19\n";
  const std::vector<u32> g = globals_of(body);
  EXPECT_EQ(g[0], 90u);
  EXPECT_EQ(g[1], 90u);
  // A kind outside 0-5 fails its set-up, which frees the shot: no shot comes back.
  const std::vector<u32> failed = globals_of(kFireTables + "  shot_load_rows r2, 0, 0, 0\n  mov r9, #" + num(kParameters) +
                                             "\n  mov [r9+0], #6\n  mov r19, #5\n  shot_fire r2, #0, 0, 0, 0, -1, 0\n"
                                             "  mov [h44+0], r19\n  mov [h44+4], r21\n  shot_count_live r2, 0\n"
                                             "  mov [h44+8], r19\n");
  EXPECT_EQ(failed[0], 0u);
  EXPECT_EQ(failed[1], 0u);
  EXPECT_EQ(failed[2], 0u) << "the freed shot left the fighter's list";
}

TEST(ShotQueries, CountLiveAndFindById) {
  // Three shots of fighter 0: the second ended (state bit 31), the third handed to fighter 1.
  const std::string body = kFireTables +
                           "  mov r11, [r3+88]\n  shot_fire r2, r11, 0, 0, 0, 0, 0\n  mov r12, r19\n"
                           "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov r10, r19\n  ior2 [r10+28], #0x80000000\n"
                           "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov r10, r19\n  mov [r10+52], r3\n"
                           "  shot_count_live r2, 0\n  mov [h44+0], r19\n  shot_count_live r3, 0\n  mov [h44+4], r19\n"
                           "  mov r9, [r12+44]\n  mov [h44+8], r9\n  mov [h44+12], r12\n  mov [h44+16], r11\n"
                           "  mov r13, [r10+44]\n  shot_by_id r2, 1001\n  mov [h44+20], r19\n  mov [h44+24], r10\n"
                           "  shot_by_id r2, 999\n  mov [h44+28], r19\n  shot_value_by_id r2, 1000\n  mov [h44+32], r19\n"
                           "  mov r19, #77\n  shot_value_by_id r2, 999\n  mov [h44+36], r19\n"
                           "  shot_by_id r3, 1000\n  mov [h44+40], r19\n  shot_count_live #0, 0\n  mov [h44+44], r19\n";
  const std::vector<u32> g = globals_of(body);
  EXPECT_EQ(g[0], 1u) << "live and its own";
  EXPECT_EQ(g[1], 0u) << "fighter 1's list is empty";
  EXPECT_EQ(g[2], 1000u) << "the first id";
  EXPECT_NE(g[20 / 4], 0u);
  EXPECT_EQ(g[28 / 4], 0u) << "an unknown id";
  EXPECT_EQ(g[32 / 4], g[4]) << "word +60 of the shot of id 1000";
  EXPECT_EQ(g[36 / 4], 77u) << "an unknown id leaves r19";
  EXPECT_EQ(g[40 / 4], 0u) << "only the fighter's own list";
  EXPECT_EQ(g[44 / 4], 0u) << "no fighter, no shots";
  // The shot of id 1001 is the second: the third is r10, the first r12.
  EXPECT_NE(g[20 / 4], g[24 / 4]);
  EXPECT_NE(g[20 / 4], g[12 / 4]);
}

TEST(ShotQueries, CountByEffectNumberAndSetTheWord) {
  // Effect numbers 17, 17, 18 (word +1160); fighter 1 has none.
  const std::string body = kFireTables +
                           "  shot_fire r2, #0, 0, 17, 0, 0, 0\n  shot_fire r2, #0, 0, 17, 0, 0, 0\n"
                           "  shot_fire r2, #0, 0, 18, 0, 0, 0\n  shot_count_kind r2, 17\n  mov [h44+0], r19\n"
                           "  shot_count_kind r2, 18\n  mov [h44+4], r19\n  shot_count_kind r2, 0\n  mov [h44+8], r19\n"
                           "  shot_count_kind r3, 17\n  mov [h44+12], r19\n  shot_count_kind #0, 17\n  mov [h44+16], r19\n";
  const std::vector<u32> counts = globals_of(body);
  EXPECT_EQ(std::vector<u32>(counts.begin(), counts.begin() + 5), (std::vector<u32>{2, 1, 0, 0, 0}));
  // 88/5 stores B's word as it stands into +1092.
  for (const u32 value : {7u, float_bits(2.5f), 0xFFFFFFFFu}) {
    const std::vector<u32> g = globals_of("  mov r9, #" + num(static_cast<int32_t>(value)) +
                                          "\n  shot_set_word r13, r9\n  mov [h44+0], [r13+1092]\n  mov [h44+4], [r13+1088]\n");
    EXPECT_EQ(g[0], value);
    EXPECT_EQ(g[1], 0u) << "the word before is kept";
  }
}

TEST(ShotQueries, TheSystemStartsOnceAndEnds) {
  // A second start keeps the pool and its shots; after the end nothing is fired.
  const std::string body = kFireTables +
                           "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  shot_system_init\n  shot_count_live r2, 0\n"
                           "  mov [h44+0], r19\n  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov [h44+4], r19\n"
                           "  shot_count_live r2, 0\n  mov [h44+8], r19\n  shot_reset_all\n  mov r19, #5\n"
                           "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov [h44+12], r19\n  mov [h44+16], r21\n";
  const std::vector<u32> g = globals_of(body);
  EXPECT_EQ(g[0], 1u);
  EXPECT_NE(g[1], 0u);
  EXPECT_EQ(g[2], 2u);
  EXPECT_EQ(g[3], 0u);
  EXPECT_EQ(g[4], 0u);
}

TEST(ShotQueries, AnEndWhileAShotLivesLeavesNothingOfItAndTheNextStartFiresAfresh) {
  // The first shot (life 4) is live with its task when the system ends; after a new start a
  // second shot is the fighter's only one and its task ends it after its life.
  const std::string body = kFireTables +
                           "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov [h44+0], r19\n  shot_reset_all\n"
                           "  shot_count_live r2, 0\n  mov [h44+4], r19\n  shot_system_init\n"
                           "  shot_count_live r2, 0\n  mov [h44+8], r19\n  shot_fire r2, #0, 0, 0, 0, 0, 0\n"
                           "  mov [h44+12], r19\n  shot_count_live r2, 0\n  mov [h44+16], r19\n  waitf 2\n"
                           "  shot_count_live r2, 0\n  mov [h44+20], r19\n  waitf 8\n"
                           "  shot_count_live r2, 0\n  mov [h44+24], r19\n";
  const std::vector<u32> g = globals_of(body, 14);
  EXPECT_NE(g[0], 0u) << "the first shot was fired";
  EXPECT_EQ(g[1], 0u) << "the end took it off the fighter's list";
  EXPECT_EQ(g[2], 0u) << "and the new start finds none";
  EXPECT_NE(g[3], 0u) << "a shot fired again";
  EXPECT_EQ(g[4], 1u) << "the fighter's only shot";
  EXPECT_EQ(g[5], 1u) << "it lives two frames on, its task alone in the ring";
  EXPECT_EQ(g[6], 0u) << "and its task ended it after its life";
}

TEST(ShotQueries, TheShotTaskEndsAShotAfterItsLife) {
  // Life 4: live for the frames of its life, then ended and freed by its task.
  const std::string body = kFireTables + "  shot_fire r2, #0, 0, 0, 0, 0, 0\n  mov r9, #0\nframe: shot_count_live r2, 0\n"
                           "  mov [h44+0], r9\n  ijz r19, gone\n  iinc r9\n  waitf 1\n  jmp frame\ngone:\n";
  const std::vector<u32> g = globals_of(body, 12);
  EXPECT_GE(g[0], 3u);
  EXPECT_LE(g[0], 5u);
}

// A source record at `src` (48 bytes) naming fsrc and kblk of kFireTables; r9 = slot 0's
// block of sources (kSources holds a block pointer per slot).
const std::string kSourceRecord = "  jmp go2\nsrc: .word 1, 3, 39, 0, 0, 0, 0, 1, fsrc, kblk, 0, 0\ngo2:\n";
std::string sources_of_slot(u32 slot) { return "  mov r9, #" + num(kSources + 4 * slot) + "\n  mov r9, [r9+0]\n"; }
std::string at(u32 source, u32 offset) { return "[r9+" + num(source * kSourceBytes + offset) + "]"; }

TEST(ShotSources, ASourceKeepsItsRecordsAndResolvesItsRegisters) {
  // Owner word: register 3 (fighter 1); model word: register 39 (header word 15, the
  // context's word count).
  const std::string body = kFireTables + kSourceRecord + "  fighter_shot_source r2, 5, src\n  shot_load_def_row r2, 1, 0\n" +
                           sources_of_slot(0) + "  mov r10, " + at(5, 0) + "\n" + shot_word_to(0, 40) +
                           shot_word_to(1, 44) + shot_word_to(2, 4) + "  mov [h44+12], r3\n  mov [h44+16], h39\n"
                           "  mov [h44+20], " + at(5, 4 + 8) + "\n  mov [h44+24], " + at(5, 240 + 40) + "\n"
                           "  mov [h44+28], " + at(5, 240 + 48) + "\n  mov r10, #" + num(kDefinitions) +
                           "\n  mov [h44+32], [r10+8]\n  mov [h44+36], " + at(4, 0) + "\n";
  const std::vector<u32> g = globals_of(body);
  EXPECT_EQ(g[2], 3u) << "the record is the source";
  EXPECT_EQ(g[0], g[3]) << "owner word: r3";
  EXPECT_EQ(g[1], g[4]) << "model word: h39";
  EXPECT_NE(g[4], 0u);
  EXPECT_EQ(g[5], g[8]) << "the definition built as a row load builds it";
  EXPECT_EQ(g[5], 0x200u);
  EXPECT_EQ(g[6], 4u) << "the kind block's life";
  EXPECT_EQ(g[7], 100u) << "its speed";
  EXPECT_EQ(g[9], 0u) << "the other sources are made empty";
  // Another fighter's sources are its slot's: fighter 1 makes slot 1's block; the end of the
  // shot system frees the blocks.
  const std::vector<u32> other = globals_of(kFireTables + kSourceRecord + "  fighter_shot_source r3, 0, src\n" +
                                            sources_of_slot(1) + "  mov [h44+0], " + at(0, 0) + "\n  mov r9, #" +
                                            num(kSources) + "\n  mov [h44+4], [r9+0]\n  shot_reset_all\n"
                                            "  mov [h44+8], [r9+4]\n");
  EXPECT_NE(other[0], 0u);
  EXPECT_EQ(other[1], 0u) << "slot 0 has none";
  EXPECT_EQ(other[2], 0u) << "freed with the shot system";
  // A null fighter changes nothing and goes on.
  EXPECT_EQ(globals_of("  fighter_shot_source #0, 9, 3\n  mov [h44+0], #1\n")[0], 1u);
}

TEST(ShotSources, BadIndexesRegistersAndRecordsStop) {
  const std::string src = "jmp go2\nsrc: .word 1, 3, 26, 0, 0, 0, 0, 1, 0, 0, 0, 0\nreg: .word 1, 48, 26, 0, 0, 0, 0, 1, 0, 0, 0, 0\n"
                          "neg: .word 1, 3, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0\ngo2: ";
  const std::string lines[] = {src + "fighter_shot_source r2, 8, src", src + "fighter_shot_source r2, -1, src",
                               src + "fighter_shot_source r2, 0, reg", src + "fighter_shot_source r2, 0, neg",
                               "fighter_shot_source r2, 0, 2", "fighter_shot_source r2, 0, 0xFFFFFFF0",
                               "mov [r2+0], #12\n  fighter_shot_source r2, 0, 0"};
  fighter_guest::check_faults({{lines[0].c_str(), "shot source outside 0-7"},
                               {lines[1].c_str(), "shot source outside 0-7"},
                               {lines[2].c_str(), "register outside 0-47"},
                               {lines[3].c_str(), "register outside 0-47"},
                               {lines[4].c_str(), "outside the package"},
                               {lines[5].c_str(), "outside the package"},
                               {lines[6].c_str(), "slot outside 0-11"}},
                              88);
}

}  // namespace
