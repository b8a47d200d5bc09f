#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"

namespace kelprun {

class GuestMemory;

// ELF and PSP constants the loader and the generator of recompiled units both use.
inline constexpr u16 kElfTypeExecutable = 2;
inline constexpr u16 kPspRelocatableType = 0xFFA0;
inline constexpr u16 kElfMachineMips = 8;
inline constexpr u32 kPtLoad = 1;
inline constexpr u32 kShtSymtab = 2;
inline constexpr u32 kShtStrtab = 3;
inline constexpr u32 kShtNobits = 8;
inline constexpr u32 kShtRel = 9;
inline constexpr u32 kShtPspRelocation = 0x700000A0;
inline constexpr u32 kRMips32 = 2;
inline constexpr u32 kRMips26 = 4;
inline constexpr u32 kRMipsHi16 = 5;
inline constexpr u32 kRMipsLo16 = 6;
inline constexpr u8 kSttFunc = 2;

struct ProgramHeader {
  u32 type = 0;
  u32 offset = 0;
  u32 virtual_address = 0;
  u32 physical_address = 0;
  u32 file_size = 0;
  u32 memory_size = 0;
  u32 flags = 0;
  u32 alignment = 0;
};

struct SectionHeader {
  std::string name;  // empty when the name table has no terminated text at its offset
  u32 type = 0;
  u32 flags = 0;
  u32 address = 0;
  u32 offset = 0;
  u32 size = 0;
  u32 link = 0;
  u32 info = 0;
  u32 alignment = 0;
  u32 entry_size = 0;
};

// One entry of .symtab; the name comes from the string table its section links to.
struct ElfSymbol {
  std::string name;
  u32 value = 0;
  u32 size = 0;
  u8 type = 0;     // st_info & 0xF (kSttFunc, ...)
  u8 binding = 0;  // st_info >> 4
  u16 section_index = 0;
};

// One record of a standard REL section (.rel.text, .rel.rodata, .rel.data).
struct ElfRelocation {
  u32 offset = 0;
  u32 type = 0;          // info & 0xFF (kRMips32, ...)
  u32 symbol_index = 0;  // info >> 8, an index into the symbols of read_elf_symbols
};

struct RelocationStats {
  u32 total = 0;
  u32 applied_32 = 0;
  u32 applied_26 = 0;
  u32 applied_hi16 = 0;
  u32 applied_lo16 = 0;
  u32 unsupported = 0;
  u32 invalid = 0;
};

struct ModuleInfo {
  bool found = false;
  u16 attributes = 0;
  std::array<u8, 2> version{};
  std::string name;
  u32 gp = 0;
  u32 export_start = 0;
  u32 export_end = 0;
  u32 import_start = 0;
  u32 import_end = 0;
  u32 address = 0;  // guest address of the module information itself
};

struct ImportStub {
  std::string module;
  u32 nid = 0;
  u32 address = 0;  // 8 bytes of guest code
};

// A MIPS Allegrex ELF checked and indexed on construction: its headers, and the file bytes
// they describe, lie inside the file.
class PspExecutable {
 public:
  PspExecutable(std::vector<u8> bytes, std::string path);

  const std::vector<u8>& bytes() const { return bytes_; }
  const std::string& path() const { return path_; }
  u16 type() const { return type_; }
  u32 entry() const { return entry_; }
  bool relocatable() const { return type_ == kPspRelocatableType; }
  const std::vector<ProgramHeader>& program_headers() const { return program_headers_; }
  const std::vector<SectionHeader>& sections() const { return sections_; }

  // Virtual address of program header `index`, plus the load base for a 0xFFA0 module.
  u32 segment_address(std::size_t index, u32 load_base) const;
  // e_entry, plus the load base for a 0xFFA0 module.
  u32 entry_address(u32 load_base) const;

  // The first section of that name, or null.
  const SectionHeader* find_section(std::string_view name) const;
  // The section's bytes in the file; empty for a no-bits section.
  std::span<const u8> section_bytes(const SectionHeader& section) const;

 private:
  void parse();

  std::vector<u8> bytes_;
  std::string path_;
  u16 type_ = 0;
  u32 entry_ = 0;
  std::vector<ProgramHeader> program_headers_;
  std::vector<SectionHeader> sections_;
};

PspExecutable read_psp_executable(const std::filesystem::path& path);

// Copies the loadable segments (zero-filling memsz beyond filesz), then relocates.
RelocationStats load_psp_segments(const PspExecutable& executable, GuestMemory& memory,
                                  u32 load_base);
// All zero unless the executable is a 0xFFA0 module.
RelocationStats apply_psp_relocations(const PspExecutable& executable, GuestMemory& memory,
                                      u32 load_base);

// One past the highest loaded byte over the PT_LOAD headers, refused when it is 0 or above
// 0x0A000000. Summed in 64 bits, so a segment at the top of the address space cannot wrap
// to a small end.
u32 checked_psp_image_end(const PspExecutable& executable, u32 load_base);

ModuleInfo find_module_info(const PspExecutable& executable, const GuestMemory& memory,
                            u32 load_base);
std::vector<ImportStub> read_import_stubs(const GuestMemory& memory, const ModuleInfo& info);

// The .symtab entries in table order (entry 0 included); empty when there is no .symtab.
std::vector<ElfSymbol> read_elf_symbols(const PspExecutable& executable);
// The records of a REL section (type kShtRel, 8 bytes each); the relocated section is
// the section's `info`.
std::vector<ElfRelocation> read_elf_relocations(const PspExecutable& executable,
                                                const SectionHeader& section);

}  // namespace kelprun
