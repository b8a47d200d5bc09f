/*
 * Checks that replay_file_text and the reader undo each other, and pins the exact text the writer
 * gives. Records are built by two_blocks, hand_built_replay and random_replay, written to text and
 * read back through read_text, while lines_of picks out the lines a case looks at. Small cases fix
 * the rules for single lines, one record is compared byte for byte with a stored file, and fifty
 * random ones go there and back. The last case reads from a path on disk instead of a string.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "replay_text.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

using replay_test::read_text;

// The lines of the written text that begin with `key` and a blank.
std::vector<std::string> lines_of(const std::string& text, const std::string& key) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The blank is part of the match, so `c` does not pick up a cpu_level line, and a key standing
    // alone on its line is not found.
    if (line.rfind(key + " ", 0) == 0) found.push_back(line);
  }
  return found;
}

ReplayData two_blocks(std::initializer_list<std::size_t> changed) {
  ReplayData d;
  d.controller_blocks.resize(2);
  d.controller_blocks[0].fill(0x11);
  d.controller_blocks[1] = d.controller_blocks[0];
  for (std::size_t at : changed) d.controller_blocks[1][at] = 0x99;
  return d;
}

TEST(ReplayWriter, ControllerRunsMergeOverGapsOfAtMostFourBytes) {
  struct Case {
    std::initializer_list<std::size_t> changed;
    const char* line;
  };
  // Offsets 0x10 and 0x13 have two equal bytes between them and share a run, which carries the 11s
  // of the gap; 0x10 and 0x16 have five between them and split. 0x39B is 923, the last byte of a
  // 924-byte block, so the last two cases also cover runs that end at the block's edge.
  const Case cases[] = {
      {{0x10, 0x13}, "c 1 010=99111199"},
      {{0x10, 0x16}, "c 1 010=99 016=99"},
      {{0x00, 0x39B}, "c 1 000=99 39b=99"},
      {{0x39A, 0x39B}, "c 1 39a=9999"},
  };
  for (const Case& c : cases) {
    const ReplayData d = two_blocks(c.changed);
    const std::string text = replay_file_text(d);
    const auto lines = lines_of(text, "c");
    ASSERT_EQ(lines.size(), 2u) << c.line;
    EXPECT_EQ(lines[0], "c 0 000=" + std::string(1848, '1'));
    EXPECT_EQ(lines[1], c.line);
    const auto back = read_text(text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.data.controller_blocks, d.controller_blocks) << c.line;
  }
}

TEST(ReplayWriter, AnUnchangedBlockHasNoLineAndIsReadBackFromTheNext) {
  ReplayData d = two_blocks({5});
  // With A and B for the two blocks, the list becomes A, A, B, B. Blocks 1 and 3 equal the one
  // before them, which leaves lines for 0 and 2 alone.
  d.controller_blocks.insert(d.controller_blocks.begin() + 1, d.controller_blocks[0]);
  d.controller_blocks.push_back(d.controller_blocks.back());
  const std::string text = replay_file_text(d);
  const auto lines = lines_of(text, "c");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "c 2 005=99");
  // No line names the fourth block, so the reader learns of it from the count of 4 here; the 0 is
  // the number of ticks.
  EXPECT_EQ(lines_of(text, "end"), std::vector<std::string>{"end 0 4"});
  EXPECT_EQ(read_text(text).data.controller_blocks, d.controller_blocks);
}

TEST(ReplayWriter, DisplayTextsLoseControlBytesAndKeepUtf8) {
  ReplayData d;
  d.side_names = {"Rei\tHoshi", "\xe6\x98\x9f\xe9\x87\x8e"};
  d.side_ranks = {"", "KYU\x01"};
  d.origin = "CPU\x1fVERSUS";
  d.cpu_tier = "Hard";
  d.build = "b\tuild";
  const std::string text = replay_file_text(d);
  EXPECT_EQ(lines_of(text, "p1_name"), std::vector<std::string>{"p1_name Rei Hoshi"});
  EXPECT_EQ(lines_of(text, "p2_name"), std::vector<std::string>{"p2_name \xe6\x98\x9f\xe9\x87\x8e"});
  // An empty rank, like the unset rounds, cpu_level and first_random below, gives no line with a
  // value.
  EXPECT_TRUE(lines_of(text, "p1_rank").empty());
  EXPECT_EQ(lines_of(text, "p2_rank"), std::vector<std::string>{"p2_rank KYU "});
  EXPECT_EQ(lines_of(text, "origin"), std::vector<std::string>{"origin CPU VERSUS"});
  EXPECT_EQ(lines_of(text, "build"), std::vector<std::string>{"build b\tuild"});
  EXPECT_TRUE(lines_of(text, "rounds").empty());
  EXPECT_TRUE(lines_of(text, "cpu_level").empty());
  EXPECT_TRUE(lines_of(text, "first_random").empty());
}

// The build and the recording time are written as they are, but a line feed or carriage return
// in them would end their line early (a file whose build line ends in two carriage returns reads
// a build that ends in one): those become blanks, and the text then reads back as it was written.
TEST(ReplayWriter, UnchangedTextsKeepToTheirLineAndReadBackAsWritten) {
  ReplayData d;
  d.build = "b\tuild\r\r";
  d.recorded = "2026-11-19\nT21";
  const std::string text = replay_file_text(d);
  EXPECT_EQ(lines_of(text, "build"), std::vector<std::string>{"build b\tuild  "});
  EXPECT_EQ(lines_of(text, "recorded"), std::vector<std::string>{"recorded 2026-11-19 T21"});

  // The reader takes the last carriage return as part of the line end, so three leave two in the
  // build, and the writer turns those into two blanks. The first read's record therefore differs
  // from the second's, and it is the written texts that are compared.
  const auto read = read_text(replay_test::replay_text("build x\r\r\r\n", ""));
  ASSERT_TRUE(read.ok) << read.error;
  const std::string written = replay_file_text(read.data);
  const auto again = read_text(written);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.data.build, "x  ");
  EXPECT_EQ(replay_file_text(again.data), written);
}

// A small match of two fighters: inputs that change now and then, check words, three blocks.
ReplayData hand_built_replay() {
  ReplayData d;
  d.build = "a031bba-modified 2026-11-19";
  d.recorded = "2026-11-19T21:05:33";
  d.rate = 60;
  d.mode = 6;
  d.stage = 12;
  d.seed = 0x1234ABCD;
  d.first_random = 0x0BADF00D;
  d.has_first_random = true;
  d.phase = 1;
  d.rounds = 2;
  d.cpu_level = 120;
  d.origin = "CPU_VERSUS";
  d.side_names = {"Rei", "CPU"};
  d.side_ranks = {"KYU 3", "Hard"};
  d.cpu_tier = "Hard";
  d.needs = {{"chr_ren.fpk", 40960}};
  d.characters = {3, 17, 0, 0};
  d.fighter_names = {"ren", "kazu", "-", "-"};
  d.present = {true, true, false, false};
  d.human = {true, false, false, false};
  d.winner = 1;
  d.ticks = 32;
  d.decided = 30;
  // The length has to be given: without it the string would end at the first zero byte and hold
  // one byte instead of four.
  d.memory = {{0x08A40A5C, std::string("\x0c\0\0\0", 4)}};
  d.fighter_memory = {{1, 0x1A0, std::string(8, '\x01')}};
  for (std::size_t t = 0; t < d.ticks; ++t) {
    ReplayTick tick;
    tick.present = {1, 1, 0, 0};
    // Slot 0 changes once, at tick 10. Slot 1's buttons step through 0, 1, 2, 3 every eight ticks,
    // and its first extra byte turns to 1 at tick 16, together with a button change.
    tick.inputs[0].buttons = t < 10 ? 0 : 0x4000;
    tick.inputs[1].buttons = t / 8;
    tick.inputs[1].extra[0] = static_cast<kelprun::u8>(t / 16);
    d.inputs.push_back(tick);
  }
  d.check_words[0] = {0x11111111, 0x22222222, 0, 0, 0x1234ABCD};
  d.check_words[30] = {0x33333333, 0x44444444, 0, 0, 0x5678};
  d.controller_blocks.resize(3);
  d.controller_blocks[0][16] = 0x80;
  d.controller_blocks[1] = d.controller_blocks[0];
  d.controller_blocks[2] = d.controller_blocks[0];
  d.controller_blocks[2][0x20] = 0x40;
  return d;
}

TEST(ReplayWriter, AHandBuiltReplayIsWrittenByteForByteAsTheGolden) {
  const std::string text = replay_file_text(hand_built_replay());
  // Binary mode keeps the platform from altering line ends, which would hide or invent a
  // difference.
  std::ifstream golden(TALVOK_REPLAY_GOLDEN, std::ios::binary);
  ASSERT_TRUE(golden) << TALVOK_REPLAY_GOLDEN;
  const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, expected);
  const auto back = read_text(text);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.data, hand_built_replay());
}

// A random replay the format carries whole: the stream as long as its tick count, presence
// kept once a slot appears, single-word names and check words inside the stream.
ReplayData random_replay(std::mt19937& random) {
  // Gives 0 to below - 1; `below` must not be zero. The draws share one generator, so adding or
  // moving one changes all that follow from the same seed.
  auto number = [&](kelprun::u32 below) { return static_cast<kelprun::u32>(random() % below); };
  ReplayData d;
  d.build = "build " + std::to_string(number(1000));
  d.recorded = "2026-01-0" + std::to_string(1 + number(9)) + "T10:00:00";
  d.rate = number(2) ? 60 : 30;
  d.mode = number(10);
  d.stage = number(40);
  d.seed = static_cast<kelprun::u32>(random());
  d.has_first_random = number(2);
  // Without the flag the value has to stay 0, as nothing in the text would carry it and the record
  // read back would differ.
  d.first_random = d.has_first_random ? static_cast<kelprun::u32>(random()) : 0;
  d.phase = static_cast<kelprun::i32>(number(2));
  d.start = static_cast<kelprun::i32>(number(2));
  d.rounds = static_cast<kelprun::i32>(number(6));
  d.cpu_level = static_cast<kelprun::i32>(number(257)) - 1;
  d.alternate_art = number(2);
  if (number(2)) d.origin = "ONLINE_CASUAL";
  d.side_names = {number(2) ? "Side One" : "", "CPU"};
  d.winner = static_cast<kelprun::i32>(number(3)) - 1;
  for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
    d.present[slot] = number(2);
    d.human[slot] = d.present[slot] && number(2);
    if (d.present[slot]) {
      d.characters[slot] = 1 + number(96);
      d.fighter_names[slot] = "chr" + std::to_string(d.characters[slot]);
    }
  }
  for (std::size_t n = number(3); n > 0; --n) d.needs.push_back({"file" + std::to_string(n), random()});
  d.memory.push_back({0x08A41448, std::string(number(64), '\x05')});
  d.ticks = number(400);
  d.decided = d.ticks;
  // Declared outside the loop so that presence and inputs carry over from tick to tick: once a
  // slot appears it stays, and its input holds until a later draw changes it.
  ReplayTick tick;
  for (std::size_t t = 0; t < d.ticks; ++t) {
    for (std::size_t slot = 0; slot < kReplaySlots; ++slot) {
      if (number(20) == 0) tick.present[slot] = 1;
      if (tick.present[slot] && number(6) == 0) {
        tick.inputs[slot].buttons = static_cast<kelprun::u32>(random());
        tick.inputs[slot].extra[number(24)] = static_cast<kelprun::u8>(random());
      }
    }
    d.inputs.push_back(tick);
    if (t % 30 == 0) d.check_words[t] = {number(9), number(9), 0, 0, static_cast<kelprun::u32>(random())};
  }
  // The block also outlives its loop: each pushed block differs from the last in at most three
  // bytes, and in none when `changes` draws 0.
  ControllerBlock block{};
  for (std::size_t j = number(300); j > 0; --j) {
    for (std::size_t changes = number(4); changes > 0; --changes) block[number(924)] = static_cast<kelprun::u8>(random());
    d.controller_blocks.push_back(block);
  }
  return d;
}

TEST(ReplayWriter, FiftyRandomReplaysReadBackWholeAndWriteTheSameBytes) {
  std::mt19937 random(94);
  for (int n = 0; n < 50; ++n) {
    const ReplayData d = random_replay(random);
    const std::string text = replay_file_text(d);
    const auto back = read_text(text);
    ASSERT_TRUE(back.ok) << n << ": " << back.error;
    EXPECT_EQ(back.data, d) << n;
    EXPECT_EQ(replay_file_text(back.data), text) << n;
  }
}

TEST(ReplayPath, ReadsAFileAndSaysWhenItCannotBeOpened) {
  test_support::TempDir dir;
  ReplayData d;
  std::string error;
  EXPECT_FALSE(read_replay_path(dir.path() / "absent.qrnr", d, error, false));
  EXPECT_EQ(error, "cannot be opened");
  const auto path = dir.write_file("one.qrnr", replay_file_text(hand_built_replay()));
  ASSERT_TRUE(read_replay_path(path, d, error, true)) << error;
  // With header_only set the tick count is there but the inputs are not, so `ticks` need not match
  // the size of `inputs`.
  EXPECT_EQ(d.ticks, 32u);
  EXPECT_TRUE(d.inputs.empty());
}

}  // namespace
}  // namespace talvok
