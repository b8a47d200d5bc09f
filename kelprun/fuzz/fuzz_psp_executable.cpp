// Parses arbitrary bytes as a PSP executable, loads it into guest memory and walks its
// module information, imports, symbols and REL records. Refusals are kelprun::Error;
// anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kelprun/error.h"
#include "kelprun/guest_memory.h"
#include "kelprun/psp_executable.h"

namespace {

constexpr kelprun::u32 kLoadBase = 0x08804000;

// One guest memory for the whole run, cleared before each input so that runs repeat.
kelprun::GuestMemory& fresh_memory() {
  static kelprun::GuestMemory memory(0x2000000);
  std::memset(memory.ram_base(), 0, memory.ram_size());
  std::memset(memory.unguarded_video(), 0, kelprun::GuestMemory::kVideoSize);
  return memory;
}

template <typename Step>
void refusals_allowed(Step step) {
  try {
    step();
  } catch (const kelprun::Error&) {
  }
}

void walk_tables(const kelprun::PspExecutable& exe) {
  refusals_allowed([&] { kelprun::read_elf_symbols(exe); });
  for (const kelprun::SectionHeader& section : exe.sections()) {
    refusals_allowed([&] { exe.section_bytes(section); });
    if (section.type == kelprun::kShtRel) refusals_allowed([&] { kelprun::read_elf_relocations(exe, section); });
  }
}

void load_and_walk_imports(const kelprun::PspExecutable& exe) {
  kelprun::GuestMemory& memory = fresh_memory();
  refusals_allowed([&] { kelprun::load_psp_segments(exe, memory, kLoadBase); });
  refusals_allowed([&] { kelprun::checked_psp_image_end(exe, kLoadBase); });
  refusals_allowed([&] { exe.entry_address(kLoadBase); });
  const kelprun::ModuleInfo info = kelprun::find_module_info(exe, memory, kLoadBase);
  if (info.found) refusals_allowed([&] { kelprun::read_import_stubs(memory, info); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const kelprun::PspExecutable exe(std::vector<kelprun::u8>(data, data + size), "fuzz.elf");
    walk_tables(exe);
    load_and_walk_imports(exe);
  } catch (const kelprun::Error&) {
  }
  return 0;
}
