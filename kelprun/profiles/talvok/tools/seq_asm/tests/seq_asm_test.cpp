// The script assembler: what it writes for each form and operand placement, and the errors it
// names by line.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "talvok/seq_asm/seq_asm.h"

namespace {

using namespace talvok::seq_asm;

const std::vector<CommandForm> kForms = parse_forms(
    "# name,group,sub,shape\n"
    "pair,138,0,2\n"
    "one,137,0,1\n"
    "jump,1,2,c\n"
    "data,1,3,p\n"
    "say,27,1,t\n"
    "set16,2,4,h\n"
    "three,3,0,2o\n"
    "bytes,3,5,bB\n"
    "flag,1,12,b1\n"
    "scale,8,12,2fff\n");

std::vector<uint32_t> words_of(const std::string& source) {
  const Assembly assembly = assemble(source, kForms);
  std::vector<uint32_t> words(assembly.bytes.size() / 4);
  std::memcpy(words.data(), assembly.bytes.data(), words.size() * 4);
  return words;
}

struct EncodingCase {
  const char* source;
  std::vector<uint32_t> words;
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.source; }

class Encodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, WordsAsBothFetchesReadThem) {
  EXPECT_EQ(words_of(GetParam().source), GetParam().words) << GetParam().source;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SeqAsm, Encodings, testing::Values(
    // A a register: B's descriptor in byte 3, B's extra word behind the instruction.
    EncodingCase{"pair r5, h27", {0x1B05008A}},
    EncodingCase{"pair r5, #-2", {0x3F05008A, 0xFFFFFFFE}},
    EncodingCase{"pair h30, [r7+r9-4]", {0x871E008A, 0xFFFC0009}},
    // A anything else: A's extra, a word with B's descriptor, B's extra.
    EncodingCase{"pair b48, r3", {0x0030008A, 0x03}},
    EncodingCase{"pair [b56+20], [#+8]", {0x0078008A, 20, 0x7F, 8}},
    EncodingCase{"pair #1.5, [h44+r2+6]", {0x003F008A, 0x3FC00000, 0xAC, 0x00060002}},
    EncodingCase{"one [r5+0x10]", {0x45000089, 0x10}},
    EncodingCase{"three r1, r2, #7", {0x02010003, 0x3F000000, 7}},
    // Code and data offsets are from the file's first byte; text[k] is 0x7FFFFF00 + k.
    EncodingCase{"start: jump start\ndata here+1\nhere: .word text[3], -1", {0x0201, 0, 0x0301, 17, 0x7FFFFF03, 0xFFFFFFFF}},
    // Texts end at the first word with a zero byte: four characters take a zero word.
    EncodingCase{"say \"abc\"", {0x011B, 0x00636261}},
    EncodingCase{"say \"abcd\"", {0x011B, 0x64636261, 0}},
    EncodingCase{".text \"a\\nb\"", {0x00620A61}},
    EncodingCase{"set16 -2\nset16 0xBEEF", {0xFFFE0402, 0xBEEF0402}},
    // Byte 2 and byte 3 values, beside an operand in byte 3; inline floats.
    EncodingCase{"bytes 2, 23\nflag -1, r6", {0x17020503, 0x06FF0C01}},
    EncodingCase{"scale r1, r2, 1.5, -2, 0.25", {0x02010C08, 0x3FC00000, 0xC0000000, 0x3E800000}},
    EncodingCase{"7.9\n137.3/1 r4\n.float -0.5", {0x0907, 0x04000389, 0xBF000000}},
    EncodingCase{".program threads=2 globals=3 stack=4\n.program two threads=1 globals=0 stack=0",
                 {2, 3, 4, 0, 1, 0, 0, 0}}));
// clang-format on

TEST(SeqAsm, ListsProgramsAndWhereEachOperandLies) {
  const std::string source =
      ".program main threads=1 globals=0 stack=4\n"
      "pair [b56+20], #9\n"
      ".program second threads=2 globals=1 stack=2\n";
  const Assembly assembly = assemble(source, kForms);
  ASSERT_EQ(assembly.programs.size(), 2u);
  EXPECT_EQ(assembly.programs[1].name, "second");
  EXPECT_EQ(assembly.programs[1].offset, 32u);
  ASSERT_EQ(assembly.instructions.size(), 1u);
  const PlacedInstruction& pair = assembly.instructions[0];
  EXPECT_EQ(pair.offset, 16u);
  EXPECT_EQ(pair.end, 32u);
  ASSERT_EQ(pair.operands.size(), 2u);
  EXPECT_EQ(pair.operands[0].descriptor, 0x78u);
  EXPECT_EQ(pair.operands[0].extra_offset, 20);
  EXPECT_EQ(pair.operands[1].extra_offset, 28);
  const std::string text = listing(assembly, source);
  EXPECT_NE(text.find("program second at +0020 threads 2 globals 1 stack 2"), std::string::npos);
  EXPECT_NE(text.find("+0010: 0078008A 00000014 0000003F 00000009  ; pair [b56+20], #9"),
            std::string::npos) << text;
  EXPECT_NE(text.find("    operand 1 descriptor 0x3F extra +001C = 0x00000009"), std::string::npos);
  const std::string array = c_array(assembly, "seq_x");
  EXPECT_NE(array.find("const unsigned seq_x_second = 32u;"), std::string::npos);
  EXPECT_NE(array.find("const unsigned seq_x_size = 48u;"), std::string::npos);
}

struct ErrorCase {
  const char* source;
  const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.source; }

class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, NameTheLine) {
  try {
    assemble(GetParam().source, kForms);
    ADD_FAILURE() << "assembled: " << GetParam().source;
  } catch (const AsmError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SeqAsm, Errors, testing::Values(
    ErrorCase{"\nfly r1", "line 2: unknown command 'fly'"},
    ErrorCase{"one r24", "line 1: register 'r24' is not r0-23"},
    ErrorCase{"one h3", "line 1: register 'h3' is not h24-47"},
    ErrorCase{"one b63", "line 1: register 'b63' is not b48-62"},
    ErrorCase{"one [r1+b48+2]", "line 1: index register above 47"},
    ErrorCase{"one [r1+r2+40000]", "line 1: index displacement outside -32768..32767"},
    ErrorCase{"one [r1+4", "line 1: operand '[r1+4' lacks its ']'"},
    ErrorCase{"pair r1", "line 1: 'pair' needs more operands"},
    ErrorCase{"one r1, r2", "line 1: 'one' takes 1 operands"},
    ErrorCase{"jump nowhere", "line 1: unknown label 'nowhere'"},
    ErrorCase{"jump 6", "line 1: code offset 6 is not a word's"},
    ErrorCase{"a:\na: .word 1", "line 2: label 'a' defined twice"},
    ErrorCase{"say abc", "line 1: expected a \"text\""},
    ErrorCase{"set16 70000", "line 1: value outside 16 bits"},
    ErrorCase{"bytes 0, 256", "line 1: value outside 8 bits"},
    ErrorCase{"scale r1, r2, 1.5, x, 0", "line 1: bad float 'x'"},
    ErrorCase{"139.0", "line 1: command '139.0' outside groups 0-138, subs 0-255"},
    ErrorCase{"1.2/x", "line 1: bad shape in '1.2/x'"},
    ErrorCase{".program threads=0 globals=0 stack=0", "line 1: threads must be 1 to 65534"},
    ErrorCase{".program threads=1 globals=65536 stack=0", "line 1: globals and stack must be at most 65535"},
    ErrorCase{".program threads=1 stack=0", "line 1: .program needs threads=, globals= and stack="},
    ErrorCase{".float x", "line 1: bad float 'x'"},
    ErrorCase{".word 0x1G", "line 1: bad number '0x1G'"},
    ErrorCase{".align 4", "line 1: unknown directive '.align'"}));
// clang-format on

TEST(SeqAsm, FormTableErrorsNameTheLine) {
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"a,1,2,2\nb,139,0,", "line 2: bad group '139'"},
           {"a,1,x", "line 1: bad sub 'x'"},
           {"a,1,2,2z", "line 1: bad shape '2z'"},
           {"a,1", "line 1: expected name,group,sub,shape"}}) {
    try {
      parse_forms(text);
      ADD_FAILURE() << text;
    } catch (const AsmError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
