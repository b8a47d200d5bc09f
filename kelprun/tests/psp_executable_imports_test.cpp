/*
 * Checks how a PSP executable's module information is located and how its import table is turned
 * into a list of stubs. The tests build an ELF image in memory, load its segments into guest
 * memory, find the module information there and walk the import table it points to. Loading has to
 * come first, because both later steps read guest memory. The failure cases damage the ELF bytes
 * before loading, or guest memory and the module information after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "kelprun/error.h"
#include "kelprun/format.h"
#include "kelprun/guest_memory.h"
#include "kelprun/psp_executable.h"
#include "support/elf_builder.h"
#include "test_guest_layout.h"

namespace kelprun {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The fixed name, attributes, version and gp are the values that the field-by-field test expects
// back; the callers vary the imports alone.
test_support::PspExecutableSpec spec_with(std::vector<test_support::PspImportSpec> imports) {
  test_support::PspExecutableSpec spec;
  spec.module_name = "Talvok7Main";
  spec.attributes = 0x1007;
  spec.version_low = 3;
  spec.version_high = 1;
  spec.gp = 0x08A48000;
  spec.imports = std::move(imports);
  return spec;
}

// The last number is the entry's length in 32-bit words: 5 gives 20 bytes, and 0 is read as the
// 20-byte minimum.
const std::vector<test_support::PspImportSpec> kTwoImports = {
    {"InterruptManager", {0xCA04A2B9, 0x5CB5A78B}, 5},
    {"ThreadManForUser", {0x446D8DE6}, 0},
};

// A loaded executable and its module information.
struct Loaded {
  // The constructor body depends on exe and memory being ready, and find_module_info must follow
  // the load because it reads the fields from guest memory.
  explicit Loaded(const test_support::PspExecutableImage& image)
      : exe(image.builder.build(), "EBOOT.BIN"), memory(k32MiB), layout(image.layout) {
    load_psp_segments(exe, memory, kBase);
    info = find_module_info(exe, memory, kBase);
  }
  PspExecutable exe;
  GuestMemory memory;
  test_support::PspExecutableLayout layout;
  ModuleInfo info;
};

TEST(FindModuleInfo, ReadsEveryFieldFromGuestMemory) {
  Loaded loaded(psp_executable_image(spec_with(kTwoImports)));
  const ModuleInfo& info = loaded.info;
  ASSERT_TRUE(info.found);
  EXPECT_EQ(info.address, loaded.layout.module_info);
  EXPECT_EQ(info.attributes, 0x1007);
  EXPECT_EQ(info.version[0], 3);
  EXPECT_EQ(info.version[1], 1);
  EXPECT_EQ(info.name, "Talvok7Main");
  EXPECT_EQ(info.gp, 0x08A48000u);
  // The export table is empty: its start and end both equal the start of the imports.
  EXPECT_EQ(info.export_start, loaded.layout.import_start);
  EXPECT_EQ(info.export_end, loaded.layout.import_start);
  EXPECT_EQ(info.import_start, loaded.layout.import_start);
  EXPECT_EQ(info.import_end, loaded.layout.import_end);

  // A name that fills all 28 bytes has no terminator; it ends where the field ends.
  for (u32 i = 0; i < 28; ++i) loaded.memory.store8(info.address + 4 + i, 'A' + i % 26);
  const ModuleInfo full = find_module_info(loaded.exe, loaded.memory, kBase);
  EXPECT_EQ(full.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZAB");
  EXPECT_EQ(full.gp, 0x08A48000u);
}

TEST(FindModuleInfo, TakesTheFirstSectionOfEitherNameIfItFits) {
  struct Case {
    const char* what;
    // Edits the section header in the built file, where offset 0 is the name, 12 the address and
    // 20 the size. A null change selects the renaming done in the loop.
    std::function<void(std::vector<u8>&, u64 header)> change;
    bool found;
  };
  const Case cases[] = {
      {"unnamed", [](auto& b, u64 h) { test_support::put_u32(b, h, 0); }, false},
      {".sceModuleInfo", nullptr, true},
      {"smaller than 52 bytes", [](auto& b, u64 h) { test_support::put_u32(b, h + 20, 51); }, false},
      {"outside guest memory", [](auto& b, u64 h) { test_support::put_u32(b, h + 12, 0x09FFFFF0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto image = psp_executable_image(spec_with(kTwoImports));
    std::vector<u8> bytes = image.builder.build();
    const u64 header = test_support::section_header_offset(bytes, image.layout.module_info_section);
    if (c.change) {
      c.change(bytes, header);
    } else {
      // Point the name at ".sceModuleInfo", the tail of ".rodata.sceModuleInfo".
      test_support::put_u32(bytes, header, test_support::get_u32(bytes, header) + 7);
    }
    const PspExecutable exe(bytes, "EBOOT.BIN");
    GuestMemory memory(k32MiB);
    load_psp_segments(exe, memory, kBase);
    // In the address case, 0x09FFFFF0 is 16 bytes below the end of RAM at 0x0A000000, so a 52-byte
    // structure does not fit.
    EXPECT_EQ(find_module_info(exe, memory, kBase).found, c.found);
  }
}

TEST(FindModuleInfo, AddsTheLoadBaseForARelocatableModule) {
  test_support::ElfBuilder builder(kPspRelocatableType, 0);
  std::vector<u8> data(0x80, 0);
  // The structure starts at 0x40 in the segment and gp is 32 bytes into it.
  test_support::put_u32(data, 0x40 + 32, 0x1234);
  builder.add_segment({.virtual_address = 0, .data = data});
  builder.add_section({.name = ".rodata.sceModuleInfo", .address = 0x40, .segment = 0,
                       .segment_offset = 0x40, .size = 52});
  const PspExecutable exe(builder.build(), "module.prx");
  GuestMemory memory(k32MiB);
  load_psp_segments(exe, memory, 0x08900000);
  const ModuleInfo info = find_module_info(exe, memory, 0x08900000);
  EXPECT_TRUE(info.found);
  // 0x40 from the section plus the load base 0x08900000. The gp below is read as stored, because
  // this module has no relocation records that would adjust it.
  EXPECT_EQ(info.address, 0x08900040u);
  EXPECT_EQ(info.gp, 0x1234u);
}

TEST(ReadImportStubs, ListsEveryStubInTableOrder) {
  std::vector<test_support::PspImportSpec> imports = kTwoImports;
  // Seven words make this entry longer than the 20 bytes that hold the known fields, so a reader
  // that steps by a fixed 20 would misread whatever follows it.
  imports.push_back({"sceDisplay", {0x0E20F177, 0x289D82FE}, 7});  // a 28-byte entry
  Loaded loaded(psp_executable_image(spec_with(imports)));
  const auto& stubs_of = loaded.layout.stub_tables;
  // Each stub takes 8 bytes, so a module's second stub lies at its stub table's address plus 8.
  const std::vector<ImportStub> stubs = read_import_stubs(loaded.memory, loaded.info);
  struct Expected {
    const char* module;
    u32 nid;
    u32 address;
  };
  const Expected expected[] = {
      {"InterruptManager", 0xCA04A2B9, stubs_of[0]},
      {"InterruptManager", 0x5CB5A78B, stubs_of[0] + 8},
      {"ThreadManForUser", 0x446D8DE6, stubs_of[1]},
      {"sceDisplay", 0x0E20F177, stubs_of[2]},
      {"sceDisplay", 0x289D82FE, stubs_of[2] + 8},
  };
  // Must be an ASSERT: the loop indexes expected by the size of stubs and would run past its end
  // if there were more.
  ASSERT_EQ(stubs.size(), std::size(expected));
  for (std::size_t i = 0; i < stubs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stubs[i].module, expected[i].module);
    EXPECT_EQ(stubs[i].nid, expected[i].nid);
    EXPECT_EQ(stubs[i].address, expected[i].address);
  }
  EXPECT_EQ(loaded.layout.entries[1], loaded.layout.entries[0] + 20);  // length 0 still takes 20
  EXPECT_EQ(loaded.layout.entries[2], loaded.layout.entries[1] + 20);
  EXPECT_EQ(loaded.layout.import_end, loaded.layout.entries[2] + 28);
}

TEST(ReadImportStubs, AnEmptyOrInvertedTableHasNoStubs) {
  Loaded loaded(psp_executable_image(spec_with(kTwoImports)));
  ModuleInfo info = loaded.info;
  info.import_end = info.import_start;
  EXPECT_TRUE(read_import_stubs(loaded.memory, info).empty());
  // An end 4 bytes below the start must count as empty; an unsigned end minus start would wrap to
  // a huge length.
  info.import_end = info.import_start - 4;
  EXPECT_TRUE(read_import_stubs(loaded.memory, info).empty());
}

TEST(ReadImportStubs, RefusesCorruptTables) {
  struct Case {
    const char* what;
    // Changes guest memory or the module information; gives the expected message.
    std::function<std::string(GuestMemory&, ModuleInfo&, const test_support::PspExecutableLayout&)> corrupt;
  };
  const Case cases[] = {
      {"entry outside RAM",
       [](GuestMemory&, ModuleInfo& info, const auto&) {
         // Below the start of guest RAM, so the first entry cannot be read at all.
         info.import_start = 0x00010000;
         info.import_end = 0x00010100;
         return std::string("Invalid PSP import stub table at 0x00010000");
       }},
      {"entry crossing the end of RAM",
       [](GuestMemory&, ModuleInfo& info, const auto&) {
         // Leaves 16 bytes before the end of RAM, fewer than the 20 an entry needs.
         info.import_start = 0x09FFFFF0;
         info.import_end = 0x0A000000;
         return std::string("Invalid PSP import stub table at 0x09FFFFF0");
       }},
      {"table end inside the last entry",
       [](GuestMemory&, ModuleInfo& info, const auto& layout) {
         // The first entry is intact, but the table ends 12 bytes into the second, so the message
         // names the second entry's address.
         info.import_end = layout.entries[1] + 12;
         return "Corrupt PSP import table length at " + format_hex32(layout.entries[1]);
       }},
      {"entry length past the table end",
       [](GuestMemory& memory, ModuleInfo&, const auto& layout) {
         // The length byte is at offset 8. 0xFF words would be 1020 bytes, far beyond this table
         // of two 20-byte entries.
         memory.store8(layout.entries[0] + 8, 0xFF);
         return "Corrupt PSP import table length at " + format_hex32(layout.entries[0]);
       }},
      {"unterminated module name",
       [](GuestMemory& memory, ModuleInfo&, const auto& layout) {
         // The name goes past the end of the loaded image so that filling it does not overwrite
         // the tables. Its 128 bytes hold no terminator, which is enough to reach the reader's
         // limit.
         const u32 name = layout.image_end + 0x100;
         for (u32 i = 0; i < 128; ++i) memory.store8(name + i, 'x');
         memory.store32(layout.entries[0], name);
         return "Unterminated guest string at " + format_hex32(name);
       }},
      {"NID table outside RAM",
       [](GuestMemory& memory, ModuleInfo&, const auto& layout) {
         // Offset 12 of an entry holds the address of its NID table. Damaging the second entry
         // shows that the check is not limited to the first.
         memory.store32(layout.entries[1] + 12, 0x00000100);
         return std::string("PSP import NID table outside RAM");
       }},
      {"NID table crossing the end of RAM",
       [](GuestMemory& memory, ModuleInfo&, const auto& layout) {
         // Two NIDs need 8 bytes and 4 remain, so checking the start address alone would miss
         // this.
         memory.store32(layout.entries[0] + 12, 0x09FFFFFC);  // two NIDs, room for one
         return std::string("PSP import NID table outside RAM");
       }},
      {"stub table outside RAM",
       [](GuestMemory& memory, ModuleInfo&, const auto& layout) {
         // Offset 16 holds the stub table's address. Two stubs need 16 bytes and 8 remain.
         memory.store32(layout.entries[0] + 16, 0x09FFFFF8);  // two stubs, room for one
         return std::string("PSP import stub table outside RAM");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loaded afresh for each case, since the damage done to guest memory would otherwise carry
    // over.
    Loaded loaded(psp_executable_image(spec_with(kTwoImports)));
    ModuleInfo info = loaded.info;
    // Has to run before the read below: it does the damage and also returns the message, which may
    // contain an address from this image's layout.
    const std::string message = c.corrupt(loaded.memory, info, loaded.layout);
    EXPECT_THAT([&] { read_import_stubs(loaded.memory, info); }, ThrowsMessage<Error>(StrEq(message)));
  }
}

}  // namespace
}  // namespace kelprun
