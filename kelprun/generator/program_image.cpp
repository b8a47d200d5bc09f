/*
 * Reads a program file into a ProgramImage and answers address queries on it. The steps in
 * load_program build on each other: the segments must be in guest memory before the import stubs
 * can be read from it, and the stubs must be known before code_ranges can cut them out. The
 * resulting ranges are sorted, which is_code relies on for its binary search.
 */
#include "program_image.h"

#include <algorithm>

#include "kelprun/error.h"
#include "kelprun/sha256.h"

namespace kelprun::generator {
namespace {

constexpr u32 kShfExecInstr = 0x4;
constexpr u32 kShtProgbits = 1;
constexpr u32 kRamBytes = 0x2000000;

// Executable sections, split around the import stubs, which are served by the host.
std::vector<AddressRange> code_ranges(const PspExecutable& executable,
                                      const std::vector<ImportStub>& stubs) {
  std::vector<AddressRange> ranges;
  for (const SectionHeader& section : executable.sections()) {
    if (section.type != kShtProgbits || (section.flags & kShfExecInstr) == 0 || section.size < 4) {
      continue;
    }
    ranges.push_back({section.address & ~3u, section.address + (section.size & ~3u)});
  }
  std::vector<u32> stub_starts;
  for (const ImportStub& stub : stubs) stub_starts.push_back(stub.address);
  std::sort(stub_starts.begin(), stub_starts.end());
  std::vector<AddressRange> split;
  for (AddressRange range : ranges) {
    // Ascending stubs let each cut move range.begin forward past the 8 bytes of one stub. With
    // stubs at 0x08804008 and 0x08804010, the range 0x08804000-0x08804020 leaves
    // 0x08804000-0x08804008 and 0x08804018-0x08804020.
    for (const u32 stub : stub_starts) {
      if (stub + 8 <= range.begin || stub >= range.end) continue;
      if (stub > range.begin) split.push_back({range.begin, stub});
      range.begin = std::min(range.end, stub + 8);
    }
    if (range.begin < range.end) split.push_back(range);
  }
  std::sort(split.begin(), split.end(),
            [](const AddressRange& a, const AddressRange& b) { return a.begin < b.begin; });
  return split;
}

// Zero stands for a word outside guest memory. It passes the alignment filter below but is never
// taken for code, since load_program rejects code below kUnitBase.
u32 load_word(const GuestMemory& memory, u32 address) {
  return memory.in_range(address, 4) ? memory.load32(address) : 0;
}

// Values built by the link from R_MIPS_32 words and from HI16 / LO16 instruction pairs.
std::vector<u32> relocated_addresses(const PspExecutable& executable, const GuestMemory& memory) {
  std::vector<u32> values;
  for (const SectionHeader& section : executable.sections()) {
    if (section.type != kShtRel) continue;
    std::optional<u32> pending_hi;
    for (const ElfRelocation& rel : read_elf_relocations(executable, section)) {
      const u32 word = load_word(memory, rel.offset);
      if (rel.type == kRMips32) {
        values.push_back(word);
      } else if (rel.type == kRMipsHi16) {
        // The low half is signed, so it may lower the address: high 0x0881 with low 0x8000 gives
        // 0x08810000 - 0x8000 = 0x08808000.
        pending_hi = (word & 0xFFFF) << 16;
      } else if (rel.type == kRMipsLo16 && pending_hi) {
        // Each LO16 after a HI16 completes one address (a HI16 may serve several).
        values.push_back(*pending_hi + static_cast<u32>(static_cast<i32>(static_cast<i16>(word))));
      }
    }
  }
  values.erase(std::remove_if(values.begin(), values.end(), [](u32 v) { return v % 4 != 0; }),
               values.end());
  return values;
}

}  // namespace

bool ProgramImage::is_code(u32 address) const {
  // Finds the first range that begins after address; only the one before it can hold the address.
  // Needs `code` ascending by begin.
  const auto it = std::upper_bound(code.begin(), code.end(), address,
                                   [](u32 a, const AddressRange& r) { return a < r.begin; });
  return it != code.begin() && std::prev(it)->contains(address);
}

// The slot is the position in `stubs` as they were read, because code_ranges sorts only its own
// copy of the addresses.
std::optional<u32> ProgramImage::stub_slot(u32 address) const {
  for (std::size_t i = 0; i < stubs.size(); ++i) {
    if (stubs[i].address == address) return static_cast<u32>(i);
  }
  return std::nullopt;
}

ProgramImage load_program(const std::filesystem::path& path) {
  ProgramImage image;
  image.path = path;
  image.digest = file_sha256(path);
  image.executable = std::make_unique<PspExecutable>(read_psp_executable(path));
  const PspExecutable& executable = *image.executable;
  if (executable.relocatable()) {
    throw Error("The generator needs a fixed-address executable (ELF type 2): " + path.string());
  }
  image.memory = std::make_unique<GuestMemory>(kRamBytes);
  load_psp_segments(executable, *image.memory, kUnitBase);
  image.entry_point = executable.entry_address(kUnitBase);
  const ModuleInfo info = find_module_info(executable, *image.memory, kUnitBase);
  if (info.found) image.stubs = read_import_stubs(*image.memory, info);
  image.code = code_ranges(executable, image.stubs);
  if (image.code.empty()) throw Error("No executable section in " + path.string());
  // The ranges are sorted, so checking the first covers them all. Slot numbers come from an
  // unsigned subtraction of kUnitBase, which would wrap for a lower address.
  if (image.code.front().begin < kUnitBase) {
    throw Error("Code below the first unit at 0x08804000 in " + path.string());
  }
  image.symbols = read_elf_symbols(executable);
  image.relocated_addresses = relocated_addresses(executable, *image.memory);
  return image;
}

}  // namespace kelprun::generator
