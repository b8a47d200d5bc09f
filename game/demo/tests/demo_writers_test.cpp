// The demo content's writers: the font codes of the characters, the glyph table's reader and
// its refusals, the messages as the text manager reads them once assembled, and the names the
// characters table gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "glyphs.h"
#include "messages.h"
#include "support/temp_dir.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

namespace demo = talvok::demo;

// The cases sit on the ends of each run, so a shifted run shows: digits are 1 plus their value,
// letters 37 plus their place, making P 37 + 15 = 52. Characters outside the font, lower case
// included, give -1.
TEST(DemoGlyphs, CodesFollowTheFontsRanges) {
  const struct {
    char c;
    int code;
  } cases[] = {{' ', 0}, {'0', 1}, {'9', 10}, {'-', 11}, {'.', 12}, {'!', 13}, {'>', 14}, {'<', 15},
               {'A', 37}, {'P', 52}, {'Z', 62}, {'a', -1}, {'?', -1}, {',', -1}};
  for (const auto& c : cases) EXPECT_EQ(demo::glyph_code(c.c), c.code) << c.c;
}

TEST(DemoGlyphs, TheTreesTableHasEveryCharacterOfTheMessagesAndReadsAsDrawn) {
  const demo::GlyphTable glyphs = demo::read_glyphs(DEMO_GLYPHS);
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_TRUE(glyphs.contains(c)) << c;
  for (char c = '0'; c <= '9'; ++c) EXPECT_TRUE(glyphs.contains(c)) << c;
  // "-" is its middle row alone, bit 4 the leftmost pixel.
  EXPECT_EQ(glyphs.at('-'), (demo::Glyph{0, 0, 0, 0x1F, 0, 0, 0}));
  // T's top bar sets all five pixel bits; its stem sets bit 2 alone, the middle column.
  EXPECT_EQ(glyphs.at('T')[0], 0x1Fu);
  EXPECT_EQ(glyphs.at('T')[1], 0x04u);
  // Building the real messages throws if a character has no glyph or an @ name is unknown, so this
  // checks the three tables of the tree against each other.
  EXPECT_NO_THROW(demo::message_source(DEMO_MESSAGES, glyphs, demo::read_character_names(DEMO_CHARACTERS)));
}

// The bad row comes third, after a comment and a good row, so the expected line number 3 also
// shows that comment lines are counted.
TEST(DemoGlyphs, BadRowsAreRefusedNamingTheirLine) {
  const struct {
    const char* row;
    const char* says;
  } cases[] = {
      {"A,.###.,#...#,#...#,#####,#...#,#...#", "bad row"},        // six rows
      {"A,.###.,#...#,#...#,####,#...#,#...#,#...#", "bad row"},   // a row of four
      {"A,.###.,#...#,#...#,##x##,#...#,#...#,#...#", "bad pixel"},
      {"a,.###.,#...#,#...#,#####,#...#,#...#,#...#", "no glyph of the font"},
      {"AB,.###.,#...#,#...#,#####,#...#,#...#,#...#", "no glyph of the font"},
  };
  for (const auto& c : cases) {
    test_support::TempDir dir;
    const auto path = dir.write_file("glyphs.csv", std::string("# a comment\nB,#####,#####,#####,#####,#####,#####,#####\n") +
                                                       c.row + "\n");
    // A try block rather than EXPECT_THROW, because the exception's text is checked as well as its
    // type.
    try {
      demo::read_glyphs(path.string());
      ADD_FAILURE() << c.row << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("glyphs.csv:3: " + std::string(c.says)), std::string::npos) << e.what();
    }
  }
}

// Wraps the messages in the smallest program, one thread that ends at once, since the assembler
// needs only that single instruction form. Labels are byte offsets into the assembled bytes. Only
// the names la0 and xy1 are known here.
talvok::seq_asm::Assembly assembled_messages(const std::string& table) {
  test_support::TempDir dir;
  const auto path = dir.write_file("messages.csv", table);
  const std::string source = ".program threads=1 globals=0 stack=4\n  end_thread\n" +
                             demo::message_source(path.string(), demo::read_glyphs(DEMO_GLYPHS),
                                                  {{"la0", "LAIXOA"}, {"xy1", "X-Y"}});
  return talvok::seq_asm::assemble(source, talvok::seq_asm::parse_forms("end_thread,0,1,\n"));
}

// Copies instead of casting because the offset may be unaligned. There is no bounds check, so four
// bytes must remain at the offset.
std::uint32_t word_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, 4);
  return word;
}

TEST(DemoMessages, EachIsAHeadItsByteLengthOffset48AndOneCodeACharacter) {
  const auto assembly = assembled_messages("# two texts\nfirst,AB C\nempty,\n");
  const std::uint32_t first = assembly.labels.at("first"), empty = assembly.labels.at("empty");
  const std::vector<std::uint8_t>& bytes = assembly.bytes;
  for (std::size_t i = 0; i < 40; i += 4) EXPECT_EQ(word_at(bytes, first + i), 0u);
  EXPECT_EQ(word_at(bytes, first + 40), 8u);  // four 16-bit codes
  EXPECT_EQ(word_at(bytes, first + 44), 48u);
  // Two codes share a word, the earlier character in the low half.
  EXPECT_EQ(word_at(bytes, first + 48), 37u | 38u << 16);  // A B
  EXPECT_EQ(word_at(bytes, first + 52), 0u | 39u << 16);   // space C
  // 48 bytes of head and 8 of codes: the next message follows with no gap.
  EXPECT_EQ(empty, first + 56);
  // An empty text still gets a whole head, with length 0.
  EXPECT_EQ(word_at(bytes, empty + 40), 0u);
  EXPECT_EQ(word_at(bytes, empty + 44), 48u);
}

TEST(DemoMessages, AnOddLengthEndsWithAZeroHalfAndAMissingGlyphIsRefused) {
  const auto assembly = assembled_messages("odd,Z\n");
  const std::uint32_t odd = assembly.labels.at("odd");
  // One code takes 2 bytes and is padded to a word, 48 + 4 = 52, while the stored length stays 2.
  // It is an assertion because the reads below rely on that size.
  ASSERT_EQ(assembly.bytes.size(), odd + 52u);
  EXPECT_EQ(word_at(assembly.bytes, odd + 40), 2u);
  EXPECT_EQ(word_at(assembly.bytes, odd + 48), 62u);
  // In turn: characters without a glyph, a row without a comma, an empty label and an unknown
  // name. The good row put before each leaves the bad one as the cause.
  for (const char* table : {"bad,ab\n", "nolabel\n", ",TEXT\n", "who,@zz9\n"}) {
    EXPECT_THROW(assembled_messages(std::string("ok,A\n") + table), std::runtime_error) << table;
  }
}

TEST(DemoMessages, ANameIsTheCharactersTableOneAndTheTreesTableReads) {
  const auto assembly = assembled_messages("first,@la0\nsigns,@xy1\n");
  const std::uint32_t first = assembly.labels.at("first"), signs = assembly.labels.at("signs");
  EXPECT_EQ(word_at(assembly.bytes, first + 40), 12u);  // six letters
  // L is 37 + 11 = 48: the name's letters are encoded, not the @ or the key.
  EXPECT_EQ(word_at(assembly.bytes, first + 48), 48u | 37u << 16);  // L A
  EXPECT_EQ(word_at(assembly.bytes, signs + 48), 60u | 11u << 16);  // X -
  const demo::CharacterNames names = demo::read_character_names(DEMO_CHARACTERS);
  EXPECT_EQ(names.at("la0"), "LAIXOA");
  EXPECT_EQ(names.at("trl"), "TRELEION");
  EXPECT_EQ(names.at("cmn"), "COMMON");
}

}  // namespace
