/*
 * Checks the path of a PSP executable from bytes to guest memory: parsing and its refusals,
 * reading from disk, loading segments and computing the end of the image. Nearly all tests start
 * from the image of two_import_spec(), and the failing ones change a few header words in its built
 * bytes. Those edits use fixed offsets inside the ELF32 program and section headers, counted from
 * program_header_offset and section_header_offset. Refusals are matched on the whole message, so a
 * changed wording in the parser or loader fails here. Some damage is meant to pass the parser and
 * be caught only by load_psp_segments or checked_psp_image_end.
 */
#include "kelprun/psp_executable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "kelprun/error.h"
#include "kelprun/format.h"
#include "kelprun/guest_memory.h"
#include "support/elf_builder.h"
#include "support/temp_dir.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

using test_support::elf_field::kClass;
using test_support::elf_field::kData;
using test_support::elf_field::kMachine;
using test_support::elf_field::kPhentsize;
using test_support::elf_field::kPhnum;
using test_support::elf_field::kPhoff;
using test_support::elf_field::kShentsize;
using test_support::elf_field::kShoff;
using test_support::elf_field::kShstrndx;
using test_support::program_header_offset;
using test_support::put_u16;
using test_support::put_u32;
using test_support::section_header_offset;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Just a label for images parsed from memory; no such file is opened. The parser puts it into some
// of its messages, as in kTruncated.
const std::string kPath = "game/EBOOT.BIN";
const std::string kTruncated = "Truncated ELF structure in game/EBOOT.BIN";

test_support::PspExecutableSpec two_import_spec() {
  test_support::PspExecutableSpec spec;
  spec.imports = {{"InterruptManager", {0xCA04A2B9, 0x5CB5A78B}, 5}, {"ThreadManForUser", {0x446D8DE6}, 0}};
  // The load test walks from file_end to image_end looking for zeroes, and would check nothing if
  // the two were equal.
  spec.zero_fill = 0x100;
  return spec;
}

std::vector<u8> valid_bytes() { return psp_executable_image(two_import_spec()).builder.build(); }

// Pads the text with zero bytes up to size, or cuts it if it is longer. A text with a zero byte in
// it has to come as a std::string built with an explicit length, as a plain literal would end at
// that byte.
std::vector<u8> bytes_of(const std::string& text, std::size_t size) {
  std::vector<u8> bytes(text.begin(), text.end());
  bytes.resize(size, 0);
  return bytes;
}

PspExecutable parse(std::vector<u8> bytes) { return PspExecutable(std::move(bytes), kPath); }

TEST(PspExecutable, ParsesTheHeadersAndSectionsOfAPlainExecutable) {
  const auto image = psp_executable_image(two_import_spec());
  const PspExecutable exe = parse(image.builder.build());
  EXPECT_EQ(exe.type(), kElfTypeExecutable);
  EXPECT_FALSE(exe.relocatable());
  EXPECT_EQ(exe.entry(), kBase);
  EXPECT_EQ(exe.path(), kPath);
  ASSERT_EQ(exe.program_headers().size(), 1u);
  const ProgramHeader& load = exe.program_headers()[0];
  EXPECT_EQ(load.type, kPtLoad);
  EXPECT_EQ(load.virtual_address, kBase);
  EXPECT_EQ(load.file_size, image.layout.file_end - kBase);
  EXPECT_EQ(load.memory_size, image.layout.image_end - kBase);

  std::vector<std::string> names;
  for (const SectionHeader& s : exe.sections()) names.push_back(s.name);
  // The first name is that of the null section, so .text is section 1, the one the later tests
  // damage.
  EXPECT_THAT(names, ::testing::ElementsAre("", ".text", ".rodata.sceModuleInfo", ".sceStub.text",
                                            ".lib.stub", ".shstrtab"));
  const SectionHeader* info = exe.find_section(".rodata.sceModuleInfo");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->address, image.layout.module_info);
  EXPECT_EQ(info->size, 52u);
  EXPECT_EQ(exe.find_section(".data"), nullptr);
  const auto text = exe.section_bytes(*exe.find_section(".text"));
  EXPECT_EQ(text.size(), 64u);
  EXPECT_EQ(text[0], 0xAB);
}

// A plain executable is linked to fixed addresses, so the base 0x1000 is ignored and both results
// stay kBase. The relocatable module adds it: 0x08900000 + 0x100 for the segment and 0x08900000 +
// 0x24 for the entry.
TEST(PspExecutable, AddressesAddTheLoadBaseOnlyForRelocatableModules) {
  const PspExecutable plain = parse(valid_bytes());
  EXPECT_EQ(plain.segment_address(0, 0x1000), kBase);
  EXPECT_EQ(plain.entry_address(0x1000), kBase);

  test_support::ElfBuilder module(kPspRelocatableType, 0x24);
  module.add_segment({.virtual_address = 0x100, .data = std::vector<u8>(16)});
  const PspExecutable prx = parse(module.build());
  EXPECT_TRUE(prx.relocatable());
  EXPECT_EQ(prx.segment_address(0, 0x08900000), 0x08900100u);
  EXPECT_EQ(prx.entry_address(0x08900000), 0x08900024u);

  // The file has one program header, so index 1 is the first one outside the table.
  EXPECT_THAT([&] { plain.segment_address(1, 0); },
              ThrowsMessage<Error>(StrEq("PSP segment index outside program header table")));
}

struct Refusal {
  const char* what;
  // A function rather than the bytes, so that a case's file is built only when its turn comes.
  std::function<std::vector<u8>()> bytes;
  std::string message;
};

// A valid file with one change.
std::function<std::vector<u8>()> corrupt(std::function<void(std::vector<u8>&)> change) {
  // Captures the change by value, since the returned function outlives this call. Each run starts
  // from a new valid image, so changes do not add up between cases.
  return [change] {
    std::vector<u8> bytes = valid_bytes();
    change(bytes);
    return bytes;
  };
}

// Reads only the low byte of the 16-bit little-endian index, which is enough while the image has
// fewer than 256 sections.
u64 shstrtab_header(const std::vector<u8>& b) { return section_header_offset(b, b[kShstrndx]); }

TEST(PspExecutable, RefusesMalformedFiles) {
  // The container marks are tested before the length, so 8 bytes of PBP still get their own
  // message, while 51 bytes of ELF are one short of the 52-byte header. Offsets of size - 31 and
  // size - 39 leave one byte too few for a 32-byte program header or a 40-byte section header.
  // Offsets near 2^32 catch sums made in 32 bits: 0xFFFFFFF0 + 32 would wrap to 0x10 and seem to
  // lie inside the file.
  const std::vector<Refusal> cases = {
      {"encrypted module", [] { return bytes_of("~PSP", 400); },
       "Encrypted/compressed ~PSP executable detected. Provide a decrypted ELF/PRX dump."},
      {"PBP container, shorter than an ELF header", [] { return bytes_of(std::string("\0PBP", 4), 8); },
       "PBP container detected. Extract DATA.PSP or provide BOOT.BIN/decrypted EBOOT.BIN."},
      {"40 bytes with the ELF magic", [] { return bytes_of("\x7F" "ELF", 40); }, kTruncated},
      {"51 bytes of a valid file", corrupt([](auto& b) { b.resize(51); }), kTruncated},
      {"three bytes of ~PS", [] { return bytes_of("~PS", 3); }, kTruncated},
      {"no ELF magic", [] { return bytes_of("MZ", 64); }, "Not an ELF file: game/EBOOT.BIN"},
      {"64-bit class", corrupt([](auto& b) { b[kClass] = 2; }), "Kelprun requires ELF32 little-endian input"},
      {"big-endian data", corrupt([](auto& b) { b[kData] = 2; }), "Kelprun requires ELF32 little-endian input"},
      {"x86 machine", corrupt([](auto& b) { put_u16(b, kMachine, 3); }), "ELF machine is not MIPS/Allegrex"},
      {"program header size 31", corrupt([](auto& b) { put_u16(b, kPhentsize, 31); }),
       "Invalid ELF program header size"},
      {"section header size 39", corrupt([](auto& b) { put_u16(b, kShentsize, 39); }),
       "Invalid ELF section header size"},
      {"program headers past the end", corrupt([](auto& b) { put_u32(b, kPhoff, b.size() - 31); }), kTruncated},
      {"program header offset near 2^32", corrupt([](auto& b) { put_u32(b, kPhoff, 0xFFFFFFF0); }), kTruncated},
      {"more program headers than the file holds", corrupt([](auto& b) { put_u16(b, kPhnum, 0xFFFF); }),
       kTruncated},
      {"section headers past the end", corrupt([](auto& b) { put_u32(b, kShoff, b.size() - 39); }), kTruncated},
      {"section header offset near 2^32", corrupt([](auto& b) { put_u32(b, kShoff, 0xFFFFFFE0); }), kTruncated},
      {"segment bytes past the end",
       corrupt([](auto& b) { put_u32(b, program_header_offset(b, 0) + 16, b.size()); }), kTruncated},
      {"segment offset near 2^32",
       corrupt([](auto& b) { put_u32(b, program_header_offset(b, 0) + 4, 0xFFFFFF00); }), kTruncated},
      {"section contents past the end",
       corrupt([](auto& b) { put_u32(b, section_header_offset(b, 1) + 20, b.size()); }), kTruncated},
      {"section offset near 2^32",
       corrupt([](auto& b) { put_u32(b, section_header_offset(b, 1) + 16, 0xFFFFFFF0); }), kTruncated},
      {"no-bits name table past the end",
       corrupt([](auto& b) {
         // As a no-bits section the table escapes the check of section contents, so its size must
         // be checked again when names are read from it.
         put_u32(b, shstrtab_header(b) + 4, kShtNobits);
         put_u32(b, shstrtab_header(b) + 20, 0x7FFFFFFF);
       }),
       kTruncated},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT([&] { parse(c.bytes()); }, ThrowsMessage<Error>(StrEq(c.message)));
  }
}

TEST(PspExecutable, AcceptsWhatTheFileNeedNotHold) {
  // A no-bits section describes no file bytes, an empty segment none either.
  std::vector<u8> bytes = valid_bytes();
  // Words 4 and 16 of a section header are its type and file offset. The same offset is refused in
  // the test above, where the section still has file bytes.
  put_u32(bytes, section_header_offset(bytes, 1) + 4, kShtNobits);
  put_u32(bytes, section_header_offset(bytes, 1) + 16, 0xFFFFFFF0);
  put_u32(bytes, program_header_offset(bytes, 0) + 4, 0xFFFFFFF0);
  // With a file size of 0 the segment's offset, set out of range just before, is not held against
  // the file.
  put_u32(bytes, program_header_offset(bytes, 0) + 16, 0);
  EXPECT_NO_THROW(parse(bytes));

  // Without a name table every section name is empty.
  bytes = valid_bytes();
  // Section 0xFFFF does not exist, and that is taken as having no name table instead of as an
  // error.
  put_u16(bytes, kShstrndx, 0xFFFF);
  const PspExecutable unnamed = parse(bytes);
  for (const SectionHeader& s : unnamed.sections()) EXPECT_EQ(s.name, "");
}

TEST(PspExecutable, NamesOutsideTheNameTableOrUnterminatedAreEmpty) {
  std::vector<u8> bytes = valid_bytes();
  const u64 table = shstrtab_header(bytes);
  const u32 table_size = test_support::get_u32(bytes, table + 20);
  // The first header word is the name's offset in the table. Valid offsets run from 0 to
  // table_size - 1, so table_size is the smallest bad one.
  put_u32(bytes, section_header_offset(bytes, 1), table_size);  // just past the table
  // The last name loses its terminator: shrink the table by one byte.
  put_u32(bytes, table + 20, table_size - 1);
  const PspExecutable exe = parse(bytes);
  EXPECT_EQ(exe.sections()[1].name, "");
  // The name is dropped whole and not returned cut off at the end of the table.
  EXPECT_EQ(exe.sections().back().name, "");
  EXPECT_EQ(exe.sections()[2].name, ".rodata.sceModuleInfo");
}

TEST(ReadPspExecutable, ReadsTheWholeFileOrSaysWhyNot) {
  test_support::TempDir dir;
  const std::vector<u8> bytes = valid_bytes();
  // The iterator pair keeps the zero bytes of the image, which a C string would end at.
  const auto file = dir.write_file("EBOOT.BIN", std::string(bytes.begin(), bytes.end()));
  const PspExecutable exe = read_psp_executable(file);
  EXPECT_EQ(exe.bytes(), bytes);
  EXPECT_EQ(exe.path(), file.string());

  const auto missing = dir.path() / "missing.BIN";
  EXPECT_THAT([&] { read_psp_executable(missing); },
              ThrowsMessage<Error>(StrEq("Cannot open PSP executable: " + missing.string())));
  const auto empty = dir.write_file("empty.BIN", "");
  EXPECT_THAT([&] { read_psp_executable(empty); },
              ThrowsMessage<Error>(StrEq("PSP executable is empty: " + empty.string())));
  // The literal is split because the E would otherwise be read as another hex digit of the escape.
  // Four bytes are enough to get past the empty-file check, so this refusal comes from the parser
  // and names the real path.
  const auto tiny = dir.write_file("tiny.BIN", "\x7F" "ELF");
  EXPECT_THAT([&] { read_psp_executable(tiny); },
              ThrowsMessage<Error>(StrEq("Truncated ELF structure in " + tiny.string())));
}

TEST(LoadPspSegments, CopiesTheFileBytesAndZeroesTheRest) {
  const auto image = psp_executable_image(two_import_spec());
  const PspExecutable exe = parse(image.builder.build());
  GuestMemory memory(k32MiB);
  // Fills the target with a non-zero pattern, or memory that was zero from the start would hide a
  // missing clear. The loop runs one word past the image, and that word must survive the load.
  for (u32 a = kBase; a < image.layout.image_end + 4; a += 4) memory.store32(a, 0xCCCCCCCC);

  const RelocationStats stats = load_psp_segments(exe, memory, kBase);
  EXPECT_EQ(stats.total, 0u);
  const ProgramHeader& load = exe.program_headers()[0];
  std::vector<u8> loaded(load.file_size);
  memory.copy_out(kBase, loaded);
  EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), exe.bytes().begin() + load.offset));
  // Goes byte by byte because the file data need not end on a word boundary.
  for (u32 a = image.layout.file_end; a < image.layout.image_end; ++a) ASSERT_EQ(memory.load8(a), 0) << a;
  EXPECT_EQ(memory.load32(image.layout.image_end), 0xCCCCCCCCu);
}

TEST(LoadPspSegments, RefusesBadSegments) {
  // Needed for the last message below: clearing starts where the file bytes end, at the segment's
  // address plus this size.
  const u32 file_size = psp_executable_image(two_import_spec()).layout.file_end - kBase;
  struct Case {
    const char* what;
    std::function<std::vector<u8>()> bytes;
    std::string message;
  };
  // Program header words changed here: 0 is the type, 8 the virtual address, 20 the memory size.
  const std::vector<Case> cases = {
      {"memsz below filesz",
       corrupt([](auto& b) { put_u32(b, program_header_offset(b, 0) + 20, 4); }),
       "ELF PT_LOAD memsz is smaller than filesz"},
      {"no loadable header", corrupt([](auto& b) { put_u32(b, program_header_offset(b, 0), 4); }),
       "ELF contains no PT_LOAD segment"},
      {"segment outside guest memory",
       corrupt([](auto& b) { put_u32(b, program_header_offset(b, 0) + 8, 0x00001000); }),
       "Guest memory access outside PSP RAM/EDRAM at 0x00001000"},
      {"zero fill past the end of RAM",
       corrupt([](auto& b) {
         // The file bytes still fit below the end of RAM at 0x0A000000, but the memory size
         // reaches 0x09FFF000 + 0x100000 = 0x0A0FF000. The message gives the start of the cleared
         // range, not the first address outside RAM.
         put_u32(b, program_header_offset(b, 0) + 8, 0x09FFF000);
         put_u32(b, program_header_offset(b, 0) + 20, 0x100000);
       }),
       "Guest memory access outside PSP RAM/EDRAM at " + format_hex32(0x09FFF000 + file_size)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuestMemory memory(k32MiB);
    // These files parse without complaint; the checks under test belong to loading.
    const PspExecutable exe = parse(c.bytes());
    EXPECT_THAT([&] { load_psp_segments(exe, memory, kBase); }, ThrowsMessage<Error>(StrEq(c.message)));
  }
}

TEST(PspImageEnd, IsTheHighestLoadedByteCheckedWithoutWrapping) {
  const auto image = psp_executable_image(two_import_spec());
  const PspExecutable exe = parse(image.builder.build());
  EXPECT_EQ(checked_psp_image_end(exe, kBase), image.layout.image_end);

  struct Case {
    const char* what;
    u32 address;
    u32 memory_size;
  };
  // The first ends at 0x09FFFF00 + 0x101 = 0x0A000001, one byte too far. The second ends at
  // 0x100001000, which cut to 32 bits is 0x1000 and would look like a small valid end. The third
  // ends at 0, so there is no image at all.
  const Case refused[] = {
      {"above 0x0A000000", 0x09FFFF00, 0x101},
      {"wraps past 2^32 to a small end", 0xFFFFF000, 0x2000},
      {"empty image at 0", 0, 0},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    std::vector<u8> bytes = image.builder.build();
    put_u32(bytes, program_header_offset(bytes, 0) + 8, c.address);
    // Without file bytes the memory size can be set freely, even to 0, and never falls below the
    // file size.
    put_u32(bytes, program_header_offset(bytes, 0) + 16, 0);
    put_u32(bytes, program_header_offset(bytes, 0) + 20, c.memory_size);
    const PspExecutable bad = parse(bytes);
    EXPECT_THAT([&] { checked_psp_image_end(bad, kBase); },
                ThrowsMessage<Error>(StrEq("Invalid PSP ELF load image extent")));
  }
  // The end is exclusive, so an image that fills RAM to its last byte, 0x09FFFF00 + 0x100 =
  // 0x0A000000, is still accepted.
  std::vector<u8> bytes = image.builder.build();
  put_u32(bytes, program_header_offset(bytes, 0) + 8, 0x09FFFF00);
  put_u32(bytes, program_header_offset(bytes, 0) + 16, 0);
  put_u32(bytes, program_header_offset(bytes, 0) + 20, 0x100);
  EXPECT_EQ(checked_psp_image_end(parse(bytes), kBase), 0x0A000000u);
}

}  // namespace
}  // namespace kelprun
