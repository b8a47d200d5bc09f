#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/guest_memory.h"
#include "kelprun/psp_executable.h"
#include "kelprun/types.h"

namespace kelprun::generator {

struct AddressRange {
  u32 begin = 0;
  u32 end = 0;  // one past the last byte
  bool contains(u32 address) const { return address >= begin && address < end; }
};

// The executable as the generator sees it: loaded into a guest memory exactly as the
// runtime loads it, with its code ranges, import stubs, symbols and relocation values.
struct ProgramImage {
  std::filesystem::path path;
  std::string digest;  // SHA-256 of the file, lower-case hexadecimal
  std::unique_ptr<PspExecutable> executable;
  std::unique_ptr<GuestMemory> memory;
  u32 entry_point = 0;
  std::vector<AddressRange> code;  // executable sections without the import stubs
  std::vector<ImportStub> stubs;
  std::vector<ElfSymbol> symbols;
  // Word-aligned values that the relocations make into addresses (R_MIPS_32 words and
  // HI16/LO16 pairs), whether or not they point at code.
  std::vector<u32> relocated_addresses;

  u32 word(u32 address) const { return memory->load32(address); }
  bool is_code(u32 address) const;
  std::optional<u32> stub_slot(u32 address) const;  // exact stub start only
};

inline constexpr u32 kUnitBase = 0x08804000;
inline constexpr u32 kUnitBytes = 0x4000;

ProgramImage load_program(const std::filesystem::path& path);

}  // namespace kelprun::generator
