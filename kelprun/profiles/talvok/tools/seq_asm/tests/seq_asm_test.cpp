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
    "scale,8,12,2fff\n"
    "choose,100,106,rw\n"
    "halves,100,142,rH\n");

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
    // A register operand in byte 3 with the inline word right behind; two halves in one word.
    EncodingCase{"choose r3, 2\nhalves b56, 16, -60", {0x03006A64, 2, 0x38008E64, 0xFFC40010}},
    EncodingCase{".program threads=2 globals=3 stack=4\n.program two threads=1 globals=0 stack=0",
                 {2, 3, 4, 0, 1, 0, 0, 0}}));
// clang-format on

// Forms of the effect machine: one operand in the head's top byte, a pair, a third operand, a
// label, text, and commands with their number and sub-code in bytes 1 and 2.
const std::vector<CommandForm> kEffectForms = parse_forms(
    "pair,5,1,2\n"
    "one,4,3,1\n"
    "three,9,2,2o\n"
    "jmp,0,12,c\n"
    "say,1,0,t\n"
    "cmd,90,4.15,1o\n"
    "query,90,31.10,B\n");

std::vector<uint32_t> effect_words(const std::string& source) {
  const Assembly assembly = assemble(".effect e\n" + source, kForms, kEffectForms);
  std::vector<uint32_t> words(assembly.bytes.size() / 4);
  std::memcpy(words.data(), assembly.bytes.data(), words.size() * 4);
  return words;
}

class EffectEncodings : public testing::TestWithParam<EncodingCase> {};

TEST_P(EffectEncodings, WordsAsTheEffectFetchesReadThem) {
  EXPECT_EQ(effect_words(GetParam().source), GetParam().words) << GetParam().source;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SeqAsm, EffectEncodings, testing::Values(
    // A without extra words (registers, fixed records, bare descriptors): B in the head.
    EncodingCase{"pair r5, r27", {0x1B050105}},
    EncodingCase{"pair r32, #-2", {0x2C200105, 0xFFFFFFFE}},
    EncodingCase{"pair battle, r3", {0x03290105}},
    EncodingCase{"pair sys, players", {0x2A220105}},
    EncodingCase{"pair d43, r2", {0x022B0105}},
    // A with extra words: they follow the head, then B's descriptor in a low byte, then B's.
    EncodingCase{"pair #7, r3", {0x002C0105, 7, 0x03}},
    EncodingCase{"pair v3, m1", {0x002E0105, 3, 0x2F, 1}},
    EncodingCase{"pair i2, [r4+8]", {0x00300105, 2, 0x2D, 8, 0x04000000}},
    EncodingCase{"pair #0.5, gamestate", {0x002C0105, 0x3F000000, 0x27}},
    // Displacement then index word; nested operands as a descriptor word and their words.
    EncodingCase{"one [battle+0x10]", {0x2D000304, 0x10, 0x29000000}},
    EncodingCase{"one [i[r3]-4]", {0x2D000304, 0xFFFFFFFC, 0x31000000, 0x03000000}},
    EncodingCase{"one i[#5]", {0x31000304, 0x2C000000, 5}},
    EncodingCase{"one [[#0x1000+4]+8]", {0x2D000304, 8, 0x2D000000, 4, 0x2C000000, 0x1000}},
    EncodingCase{"three r1, r2, #1.5", {0x02010209, 0x2C000000, 0x3FC00000}},
    // Labels from the label word's own address.
    EncodingCase{"back: jmp back\njmp fwd\nfwd: jmp back", {0x0C00, 0xFFFFFFFC, 0x0C00, 4, 0x0C00, 0xFFFFFFEC}},
    EncodingCase{"say \"abcd\"", {0x0001, 0x64636261, 0}},
    // Commands: number in byte 1, sub-code in byte 2, the first operand's descriptor on top.
    EncodingCase{"cmd r3, #2", {0x030F045A, 0x2C000000, 2}},
    EncodingCase{"query 3", {0x030A1F5A}},
    // A sequence program after it goes back to the sequence forms and operands.
    EncodingCase{"one r32\n.program threads=1 globals=0 stack=0\none r1",
                 {0x20000304, 1, 0, 0, 0, 0x01000089}}));
// clang-format on

TEST(SeqAsm, ListsEffectProgramsAndNestedOperands) {
  const std::string source = ".effect hit\npair [r4+8], #3\n";
  const Assembly assembly = assemble(source, kForms, kEffectForms);
  ASSERT_EQ(assembly.programs.size(), 1u);
  EXPECT_TRUE(assembly.programs[0].effect);
  ASSERT_EQ(assembly.instructions.size(), 1u);
  const PlacedInstruction& pair = assembly.instructions[0];
  EXPECT_EQ(pair.end, 20u);
  ASSERT_EQ(pair.operands.size(), 2u);
  EXPECT_EQ(pair.operands[0].descriptor, 45u);
  EXPECT_EQ(pair.operands[0].extra_offset, 4);
  EXPECT_EQ(pair.operands[1].extra_offset, 16);
  const std::string text = listing(assembly, source);
  EXPECT_NE(text.find("effect program hit at +0000"), std::string::npos) << text;
  EXPECT_NE(text.find("+0000: 002D0105 00000008 04000000 0000002C 00000003  ; pair [r4+8], #3"),
            std::string::npos) << text;
  EXPECT_NE(c_array(assembly, "seq_x").find("const unsigned seq_x_hit = 0u;"), std::string::npos);
}

TEST(SeqAsm, EffectErrorsNameTheLine) {
  for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
           {"one r33", "line 2: register 'r33' is not r0-32"},
           {"one d256", "line 2: descriptor 'd256' above 255"},
           {"one [+4]", "line 2: operand '[+4]' lacks its index"},
           {"one i[r1", "line 2: operand 'i[r1' lacks its ']'"},
           {"one h30", "line 2: bad operand 'h30'"},
           {".word 0\njmp 6", "line 3: code offset -2 is not a word's"},
           {"set16 1", "line 2: unknown command 'set16'"},
           {".effect", "line 2: .effect needs a name"}}) {
    try {
      assemble(".effect e\n" + text, kForms, kEffectForms);
      ADD_FAILURE() << text;
    } catch (const AsmError& error) {
      EXPECT_EQ(error.what(), message) << text;
    }
  }
}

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
    ErrorCase{"halves r1, 1, 70000", "line 1: value outside 16 bits"},
    ErrorCase{"choose [r3+4], 1", "line 1: operand '[r3+4]' has an extra word where 'choose' reads an inline word"},
    ErrorCase{"choose #5, 1", "line 1: operand '#5' has an extra word where 'choose' reads an inline word"},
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
           {"a,90,4.256,1", "line 1: bad sub '256'"},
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
