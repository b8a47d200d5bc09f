/*
 * Reads a loaded PSP module's description of itself out of guest memory. find_module_info locates
 * the module record through its section name and copies out the fields; read_import_stubs then
 * walks the table between the import bounds of that record and gives one entry per imported
 * function. Both read guest memory and not the file, so the segments have to be loaded, and
 * relocated where needed, before either is called.
 */
#include "kelprun/error.h"
#include "kelprun/format.h"
#include "kelprun/guest_memory.h"
#include "kelprun/psp_executable.h"

namespace kelprun {

namespace {

// The last field read, the import end at offset 48, finishes at byte 52.
constexpr u32 kModuleInfoSize = 52;
constexpr u32 kModuleNameBytes = 28;
// Covers the fields read from an entry; the last, the stub table pointer, takes bytes 16 to 19.
constexpr u32 kImportEntryMinimum = 20;
constexpr u64 kImportNameLimit = 128;

const SectionHeader* module_info_section(const PspExecutable& executable) {
  for (const SectionHeader& section : executable.sections()) {
    if (section.name == ".rodata.sceModuleInfo" || section.name == ".sceModuleInfo") return &section;
  }
  return nullptr;
}

// A name that fills all 28 bytes carries no NUL, so the loop bound ends it there.
std::string fixed_name(const GuestMemory& memory, u32 address) {
  std::string name;
  for (u32 i = 0; i < kModuleNameBytes; ++i) {
    const u8 byte = memory.load8(address + i);
    if (byte == 0) break;
    name.push_back(static_cast<char>(byte));
  }
  return name;
}

}  // namespace

ModuleInfo find_module_info(const PspExecutable& executable, const GuestMemory& memory,
                            u32 load_base) {
  ModuleInfo info;
  const SectionHeader* section = module_info_section(executable);
  // A missing or short section is no error: the caller gets the default ModuleInfo.
  if (section == nullptr || section->size < kModuleInfoSize) return info;
  const u32 address = executable.relocatable() ? section->address + load_base : section->address;
  if (!memory.in_range(address, kModuleInfoSize)) return info;
  info.found = true;
  info.address = address;
  info.attributes = memory.load16(address);
  info.version = {memory.load8(address + 2), memory.load8(address + 3)};
  info.name = fixed_name(memory, address + 4);
  info.gp = memory.load32(address + 32);
  info.export_start = memory.load32(address + 36);
  info.export_end = memory.load32(address + 40);
  info.import_start = memory.load32(address + 44);
  info.import_end = memory.load32(address + 48);
  return info;
}

std::vector<ImportStub> read_import_stubs(const GuestMemory& memory, const ModuleInfo& info) {
  std::vector<ImportStub> stubs;
  u32 cursor = info.import_start;
  // An empty table, with start equal to end, gives an empty list.
  while (cursor < info.import_end) {
    if (!memory.in_range(cursor, kImportEntryMinimum)) {
      throw Error("Invalid PSP import stub table at " + format_hex32(cursor));
    }
    const u32 name_address = memory.load32(cursor);
    const u32 length_words = memory.load8(cursor + 8);
    const u32 stub_count = memory.load16(cursor + 10);
    const u32 nid_table = memory.load32(cursor + 12);
    const u32 stub_table = memory.load32(cursor + 16);
    // An entry states its own length in words, and anything below 6 counts as the 20-byte minimum:
    // 5 gives 20 bytes, 6 gives 24. A stated length of 0 therefore still moves the cursor on. The
    // sum is 64-bit so that an entry near 2^32 cannot wrap past the check below.
    const u64 next = u64{cursor} + (length_words < 6 ? kImportEntryMinimum : 4 * u64{length_words});
    if (next > info.import_end) {
      throw Error("Corrupt PSP import table length at " + format_hex32(cursor));
    }
    const std::string module = memory.read_string(name_address, kImportNameLimit);
    if (!memory.in_range(nid_table, 4 * u64{stub_count})) {
      throw Error("PSP import NID table outside RAM");
    }
    if (!memory.in_range(stub_table, 8 * u64{stub_count})) {
      throw Error("PSP import stub table outside RAM");
    }
    // The two tables run in parallel with different strides: function 3 has its NID at nid_table +
    // 12 and its stub at stub_table + 24.
    for (u32 i = 0; i < stub_count; ++i) {
      stubs.push_back(ImportStub{module, memory.load32(nid_table + 4 * i), stub_table + 8 * i});
    }
    cursor = static_cast<u32>(next);
  }
  return stubs;
}

}  // namespace kelprun
