/*
 * Builds one small ELF image in memory and checks what the symbol and relocation readers return
 * for it. fixture() lays out a segment, its sections, a symbol table and two REL sections, and
 * keeps section indexes so that a test can find a header again. The plain tests compare the parsed
 * records with the constant lists the image was built from. The damage tests build the bytes
 * first, overwrite single words in them and only then parse, so PspExecutable must still accept
 * the file and the refusal must come from the table reader.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "kelprun/error.h"
#include "kelprun/psp_executable.h"
#include "support/elf_builder.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

using test_support::put_u32;
using test_support::section_header_offset;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr u8 kSttObject = 1;
constexpr u8 kStbLocal = 0;
constexpr u8 kStbGlobal = 1;

struct Fixture {
  test_support::ElfBuilder builder{kElfTypeExecutable, kBase};
  std::size_t text = 0;
  std::size_t symtab = 0;
  std::size_t rel_text = 0;
  std::size_t rel_rodata = 0;
};

// The file's table starts with a null symbol, so entry i here is symbol i + 1 there: main is
// symbol 1 and switch_table symbol 2.
const std::vector<ElfSymbol> kSymbols = {
    {"main", kBase, 0x40, kSttFunc, kStbGlobal, 1},
    {"switch_table", kBase + 0x100, 16, kSttObject, kStbLocal, 2},
    {"", 0, 0, 0, kStbLocal, 0xFFF1},
};
// Symbol indexes count the null symbol: the first record refers to main (1), the HI16/LO16 pair to
// switch_table (2).
const std::vector<ElfRelocation> kTextRelocations = {
    {kBase + 0x08, kRMips26, 1},
    {kBase + 0x10, kRMipsHi16, 2},
    {kBase + 0x14, kRMipsLo16, 2},
};

Fixture fixture() {
  Fixture f;
  // The 0x120 bytes are filled exactly by 0x100 of .text and the 0x20 of .rodata after it.
  f.builder.add_segment({.virtual_address = kBase, .data = std::vector<u8>(0x120, 0)});
  f.text = f.builder.add_section({.name = ".text", .flags = 6, .address = kBase, .segment = 0, .size = 0x100});
  f.builder.add_section({.name = ".rodata", .flags = 2, .address = kBase + 0x100, .segment = 0,
                         .segment_offset = 0x100, .size = 0x20});
  f.symtab = f.builder.add_symbol_table(kSymbols);
  // A REL section stores the index of the section it patches, so .text has to be added first.
  f.rel_text = f.builder.add_rel_section(".rel.text", static_cast<u32>(f.text), kTextRelocations);
  // The literal 2 is the index of .rodata, after the null section (0) and .text (1).
  f.rel_rodata = f.builder.add_rel_section(".rel.rodata", 2, {{kBase + 0x100, kRMips32, 1}});
  return f;
}

TEST(ReadElfSymbols, ListsTheSymbolTableWithItsNames) {
  const PspExecutable exe(fixture().builder.build(), "EBOOT.BIN");
  const std::vector<ElfSymbol> symbols = read_elf_symbols(exe);
  ASSERT_EQ(symbols.size(), kSymbols.size() + 1);
  EXPECT_EQ(symbols[0].name, "");
  EXPECT_EQ(symbols[0].value, 0u);
  for (std::size_t i = 0; i < kSymbols.size(); ++i) {
    SCOPED_TRACE(i);
    const ElfSymbol& got = symbols[i + 1];
    EXPECT_EQ(got.name, kSymbols[i].name);
    EXPECT_EQ(got.value, kSymbols[i].value);
    EXPECT_EQ(got.size, kSymbols[i].size);
    EXPECT_EQ(got.type, kSymbols[i].type);
    EXPECT_EQ(got.binding, kSymbols[i].binding);
    EXPECT_EQ(got.section_index, kSymbols[i].section_index);
  }
}

// A file without the table is a normal stripped file and gives an empty list; only a table that is
// present but malformed throws.
TEST(ReadElfSymbols, IsEmptyWithoutASymbolTable) {
  test_support::ElfBuilder builder(kElfTypeExecutable, kBase);
  builder.add_segment({.virtual_address = kBase, .data = std::vector<u8>(16)});
  EXPECT_TRUE(read_elf_symbols(PspExecutable(builder.build(), "EBOOT.BIN")).empty());
}

TEST(ReadElfSymbols, ANameOutsideTheStringTableIsEmpty) {
  Fixture f = fixture();
  std::vector<u8> bytes = f.builder.build();
  const u64 symtab = section_header_offset(bytes, f.symtab);
  // Word 16 of a section header is sh_offset, the table's place in the file. Entries are 16 bytes
  // long, so entries + 16 steps over the null symbol to main, whose first word is its name offset.
  const u32 entries = test_support::get_u32(bytes, symtab + 16);
  put_u32(bytes, entries + 16, 0x7FFFFFFF);  // st_name of "main"
  const std::vector<ElfSymbol> symbols = read_elf_symbols(PspExecutable(bytes, "EBOOT.BIN"));
  EXPECT_EQ(symbols[1].name, "");
  EXPECT_EQ(symbols[1].value, kBase);
  // A bad name costs only that name: the entry keeps its value, and the entries after it are read
  // as usual.
  EXPECT_EQ(symbols[2].name, "switch_table");
}

TEST(ReadElfRelocations, ListsTheRecordsOfEachRelSection) {
  Fixture f = fixture();
  const PspExecutable exe(f.builder.build(), "EBOOT.BIN");
  const SectionHeader* rel_text = exe.find_section(".rel.text");
  ASSERT_NE(rel_text, nullptr);
  EXPECT_EQ(rel_text->info, f.text);
  const std::vector<ElfRelocation> records = read_elf_relocations(exe, *rel_text);
  ASSERT_EQ(records.size(), kTextRelocations.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].offset, kTextRelocations[i].offset);
    EXPECT_EQ(records[i].type, kTextRelocations[i].type);
    EXPECT_EQ(records[i].symbol_index, kTextRelocations[i].symbol_index);
  }
  const auto rodata = read_elf_relocations(exe, *exe.find_section(".rel.rodata"));
  ASSERT_EQ(rodata.size(), 1u);
  EXPECT_EQ(rodata[0].type, kRMips32);
}

TEST(ReadElfTables, RefuseMalformedTables) {
  struct Case {
    const char* what;
    // Takes the fixture too, because the header to damage is found through its section indexes.
    std::function<void(std::vector<u8>&, const Fixture&)> corrupt;
    std::function<void(const PspExecutable&)> read;
    std::string message;
  };
  const auto symbols = [](const PspExecutable& exe) { read_elf_symbols(exe); };
  const auto rel_text = [](const PspExecutable& exe) {
    read_elf_relocations(exe, *exe.find_section(".rel.text"));
  };
  const auto header = [](const std::vector<u8>& b, std::size_t index) { return section_header_offset(b, index); };
  // Offsets into a 40-byte section header: 20 is the size, 24 the linked section, 36 the entry
  // size. Symbols take 16 bytes, so 40 is two and a half entries; REL records take 8, so 12 is one
  // and a half.
  const std::vector<Case> cases = {
      {"symbol table size not whole entries",
       [&](auto& b, const Fixture& f) { put_u32(b, header(b, f.symtab) + 20, 40); }, symbols,
       "Malformed ELF symbol table .symtab"},
      {"symbol entry size 24", [&](auto& b, const Fixture& f) { put_u32(b, header(b, f.symtab) + 36, 24); },
       symbols, "Malformed ELF symbol table .symtab"},
      {"string table link outside the section table",
       [&](auto& b, const Fixture& f) { put_u32(b, header(b, f.symtab) + 24, 99); }, symbols,
       "Malformed ELF symbol table .symtab"},
      {"REL size not whole records",
       [&](auto& b, const Fixture& f) { put_u32(b, header(b, f.rel_text) + 20, 12); }, rel_text,
       "Malformed ELF relocation section .rel.text"},
      {"REL entry size 12", [&](auto& b, const Fixture& f) { put_u32(b, header(b, f.rel_text) + 36, 12); },
       rel_text, "Malformed ELF relocation section .rel.text"},
      {"not a REL section", nullptr,
       [](const PspExecutable& exe) { read_elf_relocations(exe, *exe.find_section(".text")); },
       "Malformed ELF relocation section .text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Fixture f = fixture();
    std::vector<u8> bytes = f.builder.build();
    // The last case damages nothing and has no function here; calling an empty std::function would
    // throw std::bad_function_call.
    if (c.corrupt) c.corrupt(bytes, f);
    // Parsed outside the expectation, so an exception from the constructor fails the test instead
    // of passing for the reader's refusal.
    const PspExecutable exe(bytes, "EBOOT.BIN");
    EXPECT_THAT([&] { c.read(exe); }, ThrowsMessage<Error>(StrEq(c.message)));
  }
}

}  // namespace
}  // namespace kelprun
