/*
 * Feeds small replay texts to the reader and checks the result, the error text and the data. Most
 * texts come from replay_text, which takes the header lines and the stream lines separately; tests
 * of the first line or of a missing stream line spell out the whole file. The cases cover refused
 * lines, clamped values, defaults, the filling of ticks and blocks between changes, line ends and
 * what remains after a failure.
 */
#include <gtest/gtest.h>

#include "replay_text.h"

namespace talvok {
namespace {

using replay_test::extra_hex;
using replay_test::read_text;
using replay_test::replay_text;

struct FailureCase {
  const char* name;
  std::string text;
  const char* error;  // empty: the text reads
};

TEST(ReplayReader, AcceptsOrRefusesEachFileWithItsText) {
  // A valid input line for the row with unknown keys, where the same key is skipped in the header
  // but must parse in the stream.
  const std::string i_line = "i 0 0 00000001 " + extra_hex() + "\n";
  // Rows on either side of a limit pin it down. 46 and 50 digits are 23 and 25 bytes, so only 24
  // fit; the row with a g has the full 48 characters, so the digit alone is at fault. One byte at
  // 39b is the last that fits in a block. Each count of 5184001 is one past the default limit.
  const FailureCase cases[] = {
      {"empty input", "", "is not a replay"},
      {"no blank after the prefix", "QRN7-REPLAY\nstream\n", "is not a replay"},
      {"short first line", "QRN7\n", "is not a replay"},
      {"another prefix", "QRN8-REPLAY 1\nstream\n", "is not a replay"},
      {"version 2", "QRN7-REPLAY 2\nstream\n", "is a replay of a newer format"},
      {"version not a number", "QRN7-REPLAY one\nstream\n", "is a replay of a newer format"},
      {"prefix followed by nothing", "QRN7-REPLAY \nstream\n", "is a replay of a newer format"},
      {"no stream line", "QRN7-REPLAY 1\nrate 30\n", "has no inputs"},
      {"stops right after stream", replay_text("ticks 3\n", ""), ""},
      {"input for slot 4", replay_text("", "i 0 4 00000001 " + extra_hex() + "\n"), "has a damaged input line"},
      {"23 extra bytes", replay_text("", "i 0 0 00000001 " + std::string(46, '0') + "\n"), "has a damaged input line"},
      {"25 extra bytes", replay_text("", "i 0 0 00000001 " + std::string(50, '0') + "\n"), "has a damaged input line"},
      {"extra bytes not hex", replay_text("", "i 0 0 00000001 " + std::string(47, '0') + "g\n"), "has a damaged input line"},
      {"piece at 39b with one byte", replay_text("", "c 0 39b=ff\n"), ""},
      {"piece at 39b with two bytes", replay_text("", "c 0 39b=ffff\n"), "has a damaged controller line"},
      {"piece without =", replay_text("", "c 0 010ff\n"), "has a damaged controller line"},
      {"piece with bad hex", replay_text("", "c 0 010=f\n"), "has a damaged controller line"},
      {"memory not hex", replay_text("memory 08a40a5c 0x\n", ""), "has a damaged memory line"},
      {"fighter_memory slot 4", replay_text("fighter_memory 4 1a0 00000000\n", ""), "has a damaged fighter_memory line"},
      {"fighter_memory not hex", replay_text("fighter_memory 0 1a0 000\n", ""), "has a damaged fighter_memory line"},
      {"fighter line for slot 4", replay_text("fighter 4 side 0 character 3 abc control human\n", ""), ""},
      {"unknown keys on both sides", replay_text("colour blue\ni 0 0 zz\n", "colour red\nrate 7\n" + i_line), ""},
      {"ticks past a day", replay_text("ticks 5184001\n", ""), "has a damaged input line"},
      {"input tick past a day", replay_text("", "i 5184001 0 00000001 " + extra_hex() + "\n"), "has a damaged input line"},
      {"block number past a day", replay_text("", "c 5184001 000=00\n"), "has a damaged controller line"},
      {"end ticks past a day", replay_text("", "end 5184001 0\n"), "has a damaged input line"},
      {"end blocks past a day", replay_text("", "end 0 99999999999\n"), "has a damaged input line"},
  };
  for (const FailureCase& c : cases) {
    const auto result = read_text(c.text);
    EXPECT_EQ(result.ok, std::string(c.error).empty()) << c.name;
    // Compared for the accepted rows too, where the error must have stayed empty.
    EXPECT_EQ(result.error, c.error) << c.name;
  }
}

TEST(ReplayReader, HeaderOnlyStopsAtStreamButStillNeedsIt) {
  // Both lines are bad: the first has no extra bytes and the second has a piece without =. A
  // header-only read passes because it stops before them, and the full read further down fails on
  // them.
  const std::string stream = "i 0 0 zz\nc 0 nothing\n";
  auto result = read_text(replay_text("rate 30\nticks 9\n", stream), true);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.data.rate, 30u);
  EXPECT_EQ(result.data.ticks, 9u);
  EXPECT_TRUE(result.data.inputs.empty());
  EXPECT_FALSE(read_text(replay_text("", stream)).ok);
  // The limit itself is accepted. Reading only the header avoids building that many ticks.
  EXPECT_TRUE(read_text(replay_text("ticks 5184000\n", ""), true).ok);  // a day is still allowed

  // The stream line is required even when nothing after it would be read.
  result = read_text("QRN7-REPLAY 1\nrate 30\n", true);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "has no inputs");
}

TEST(ReplayReader, NumbersAreClampedAndWordsReadAsThePartsSay) {
  // One header and the values it must give. The first two rows go past the upper and lower ends of
  // rounds and cpu_level, the third stays within them, and the empty header shows that the
  // defaults match the values for none.
  struct Case {
    std::string header;
    int rounds, cpu_level, winner, start;
    bool art;
  };
  // Words must match exactly: "again" is not rematch, "other" is not alternate, and "team 1" names
  // no winner although a number follows.
  const Case cases[] = {
      {"rounds 9\ncpu_level 300\nwinner side 1\nstart rematch\nart alternate\n", 5, 255, 1, 1, true},
      {"rounds -2\ncpu_level -7\nwinner none\nstart again\nart other\n", 0, -1, -1, 0, false},
      {"rounds 3\ncpu_level 60\nwinner team 1\nstart battle\n", 3, 60, -1, 0, false},
      {"", 0, -1, -1, 0, false},
  };
  for (const Case& c : cases) {
    const auto result = read_text(replay_text(c.header, ""));
    ASSERT_TRUE(result.ok) << c.header;
    EXPECT_EQ(result.data.rounds, c.rounds) << c.header;
    EXPECT_EQ(result.data.cpu_level, c.cpu_level) << c.header;
    EXPECT_EQ(result.data.winner, c.winner) << c.header;
    EXPECT_EQ(result.data.start, c.start) << c.header;
    EXPECT_EQ(result.data.alternate_art, c.art) << c.header;
  }
}

TEST(ReplayReader, DefaultsWhenKeysAreAbsentAndTextsKeepTheirBlanks) {
  auto result = read_text(replay_text("", ""));
  ASSERT_TRUE(result.ok);
  // With no keys in the header or the stream, the reader must leave each field at its default.
  EXPECT_EQ(result.data, ReplayData{});

  // The values are chosen to show how each is cut up: the seed has a 0x prefix, mixed case and a
  // stray word after it, the name has an extra blank on both sides, the second needs size does not
  // fit in 32 bits, and the fighter lines are out of slot order.
  result = read_text(replay_text(
      "build a031bba-modified 2026-11-19\nseed 0xDEADbeef zz\nfirst_random 7\n"
      "p1_name  Rei Hoshi \nneeds chr.bin 1234\nneeds b.bin 99999999999\n"
      "fighter 2 side 0 character 17 ren control cpu\nfighter 1 side 1 character 5 abc control human\n"
      "memory 08a40a5c 0a000000\nfighter_memory 3 1a0 01020304\nmode 6 whatever\n",
      ""));
  ASSERT_TRUE(result.ok) << result.error;
  const ReplayData& d = result.data;
  EXPECT_EQ(d.build, "a031bba-modified 2026-11-19");
  EXPECT_EQ(d.seed, 0xDEADBEEFu);
  EXPECT_TRUE(d.has_first_random);
  EXPECT_EQ(d.first_random, 7u);
  // The blanks before the text belong to the separator and go; the one at the end is part of the
  // name.
  EXPECT_EQ(d.side_names[0], "Rei Hoshi ");
  EXPECT_EQ(d.needs, (std::vector<NeededFile>{{"chr.bin", 1234}, {"b.bin", 99999999999ull}}));
  // Only slots 1 and 2 had a fighter line.
  EXPECT_EQ(d.present, (std::array<bool, 4>{false, true, true, false}));
  EXPECT_EQ(d.human, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(d.characters[2], 17u);
  EXPECT_EQ(d.fighter_names[2], "ren");
  // Slot 0 had no fighter line, so its name is still the default.
  EXPECT_EQ(d.fighter_names[0], "-");
  EXPECT_EQ(d.mode, 6u);
  ASSERT_EQ(d.memory.size(), 1u);
  EXPECT_EQ(d.memory[0].address, 0x08A40A5Cu);
  // The length is given because the bytes contain zeros.
  EXPECT_EQ(d.memory[0].bytes, std::string("\x0a\0\0\0", 4));
  ASSERT_EQ(d.fighter_memory.size(), 1u);
  EXPECT_EQ(d.fighter_memory[0].slot, 3u);
  EXPECT_EQ(d.fighter_memory[0].offset, 0x1A0u);
}

TEST(ReplayReader, FillsTicksAndBlocksFromTheLastOneAndKeepsAPresentSlotPresent) {
  // The input lines name ticks 0, 2 and 4, so ticks 1 and 3 must be copies, and the end line adds
  // tick 5. Likewise the controller lines name blocks 0 and 3, and the end line takes the list to
  // 5 blocks.
  const std::string text = replay_text(
      "ticks 6\n",
      "i 0 0 00000010 " + extra_hex('1') + "\n"
      "h 0 00000001 00000002 00000003 00000004 00000005\n"
      "i 2 1 00000020 " + extra_hex('2') + "\n"
      "i 4 0 00000030 " + extra_hex('3') + "\n"
      "h 0 0000000a 00000002 00000003 00000004 00000005\n"
      "c 0 000=01 010=0203\n"
      "c 3 011=ff\n"
      "end 6 5\n");
  const auto result = read_text(text);
  ASSERT_TRUE(result.ok) << result.error;
  const ReplayData& d = result.data;
  ASSERT_EQ(d.inputs.size(), 6u);
  // Buttons of slots 0 and 1 for each tick: slot 0 changes at tick 4, and slot 1 first appears at
  // tick 2 and then stays.
  const std::array<std::array<unsigned, 2>, 6> buttons{{{0x10, 0}, {0x10, 0}, {0x10, 0x20}, {0x10, 0x20}, {0x30, 0x20}, {0x30, 0x20}}};
  for (std::size_t t = 0; t < 6; ++t) {
    EXPECT_EQ(d.inputs.inputs[t][0].buttons, buttons[t][0]) << t;
    EXPECT_EQ(d.inputs.inputs[t][1].buttons, buttons[t][1]) << t;
    EXPECT_EQ(d.inputs.presence[t][0], 1) << t;
    EXPECT_EQ(d.inputs.presence[t][1], t >= 2 ? 1 : 0) << t;
    EXPECT_EQ(d.inputs.presence[t][2], 0) << t;
  }
  // Index 23 is the last extra byte; two digits of 3 make 0x33.
  EXPECT_EQ(d.inputs.inputs[4][0].extra[23], 0x33);
  ASSERT_EQ(d.check_words.size(), 1u);
  EXPECT_EQ(d.check_words.at(0)[0], 0xAu);  // a second line for the tick replaces the first
  ASSERT_EQ(d.controller_blocks.size(), 5u);
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_EQ(d.controller_blocks[j][0], 1) << j;
    EXPECT_EQ(d.controller_blocks[j][0x10], 2) << j;
    // The piece 010=0203 sets offsets 0x10 and 0x11. Block 3 then changes 0x11 alone, so 0x10
    // keeps its 2 in the check above.
    EXPECT_EQ(d.controller_blocks[j][0x11], j < 3 ? 3 : 0xFF) << j;
  }
}

TEST(ReplayReader, CrLfLineEndsReadLikeLf) {
  // Includes a name because it is read to the end of the line, where a CR left behind would show
  // up in the data.
  const std::string lf = replay_text("rate 30\np1_name Rei\nfighter 0 side 0 character 3 abc control human\n",
                                     "i 0 0 00000010 " + extra_hex('1') + "\nc 0 000=01\nend 2 1\n");
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const auto a = read_text(lf);
  const auto b = read_text(crlf);
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(a.data, b.data);
}

TEST(ReplayReader, AFailedReadKeepsWhatCameBeforeTheBadLine) {
  // The line for block 1 first stores block 0 and then fails on a piece without =, which is why
  // one block is left.
  const auto result = read_text(replay_text("rate 30\n", "c 0 000=01\nc 1 zz\n"));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.data.rate, 30u);
  EXPECT_EQ(result.data.controller_blocks.size(), 1u);
}

}  // namespace
}  // namespace talvok
