#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/psp_executable.h"
#include "kelprun/types.h"

// Writes small MIPS ELF files for tests: program headers with their bytes, sections (own
// bytes, bytes inside a segment, or no bits), a symbol table and REL / PSP relocation
// sections. The section name table is added last; section 0 is the null section.
namespace test_support {

using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

struct ElfSegment {
  u32 type = kelprun::kPtLoad;
  u32 virtual_address = 0;
  std::vector<u8> data{};
  u32 memory_size = 0;  // 0: the size of `data`
  u32 flags = 7;
  u32 alignment = 0x10;
};

struct ElfSection {
  std::string name{};
  u32 type = 1;  // program bits
  u32 flags = 0;
  u32 address = 0;
  std::vector<u8> data{};        // written after the segments
  std::optional<u32> segment{};  // instead of `data`: the bytes at segment_offset of that segment
  u32 segment_offset = 0;
  u32 size = 0;                  // for segment-placed and no-bits sections
  u32 link = 0;
  u32 info = 0;
  u32 alignment = 4;
  u32 entry_size = 0;
};

// One record of a PSP relocation section (type 0x700000A0).
struct PspRelocation {
  u32 offset = 0;
  u32 type = 0;
  u32 target_segment = 0;
  u32 base_segment = 0;
};

class ElfBuilder {
 public:
  explicit ElfBuilder(u16 type = kelprun::kElfTypeExecutable, u32 entry = 0);

  void set_entry(u32 entry) { entry_ = entry; }
  std::size_t add_segment(ElfSegment segment);  // index in the program header table
  std::size_t add_section(ElfSection section);  // index in the section table
  // Adds .symtab (symbol 0 is the null symbol, then `symbols`) and its .strtab.
  std::size_t add_symbol_table(const std::vector<kelprun::ElfSymbol>& symbols);
  std::size_t add_rel_section(const std::string& name, u32 relocated_section,
                              const std::vector<kelprun::ElfRelocation>& records);
  std::size_t add_psp_relocations(const std::string& name, const std::vector<PspRelocation>& records);

  std::vector<u8> build() const;

 private:
  u16 type_;
  u32 entry_;
  std::vector<ElfSegment> segments_;
  std::vector<ElfSection> sections_;
};

// Field offsets for corrupting a built file.
namespace elf_field {
inline constexpr u64 kClass = 4, kData = 5, kType = 16, kMachine = 18, kEntry = 24, kPhoff = 28,
                     kShoff = 32, kPhentsize = 42, kPhnum = 44, kShentsize = 46, kShnum = 48,
                     kShstrndx = 50;
}
namespace ph_field {
inline constexpr u64 kType = 0, kOffset = 4, kVirtualAddress = 8, kFileSize = 16, kMemorySize = 20;
}
namespace sh_field {
inline constexpr u64 kName = 0, kType = 4, kAddress = 12, kOffset = 16, kSize = 20, kLink = 24,
                     kEntrySize = 36;
}

void put_u16(std::vector<u8>& bytes, u64 offset, u16 value);
void put_u32(std::vector<u8>& bytes, u64 offset, u32 value);
u32 get_u32(const std::vector<u8>& bytes, u64 offset);
// File offsets of program header / section header `index`, from the file's own header.
u64 program_header_offset(const std::vector<u8>& elf, std::size_t index);
u64 section_header_offset(const std::vector<u8>& elf, std::size_t index);

// A plain PSP executable (type 2) with one PT_LOAD holding code, the module information
// in .rodata.sceModuleInfo and an import table with its names, NID and stub tables.
struct PspImportSpec {
  std::string module{};
  std::vector<u32> nids{};
  u8 length_words = 5;  // entry length byte; below 6 the entry takes 20 bytes
};

struct PspExecutableSpec {
  u32 base = 0x08804000;
  std::vector<u8> code = std::vector<u8>(64, 0xAB);
  std::string module_name = "Talvok7Main";
  u16 attributes = 0x0000;
  u8 version_low = 1;
  u8 version_high = 1;
  u32 gp = 0x08A48000;
  std::vector<PspImportSpec> imports;
  u32 zero_fill = 0;  // memory size beyond the file bytes
};

struct PspExecutableLayout {
  u32 module_info = 0;
  u32 import_start = 0;
  u32 import_end = 0;
  std::vector<u32> entries;      // guest address of each import entry
  std::vector<u32> nid_tables;
  std::vector<u32> stub_tables;
  u32 file_end = 0;   // end of the segment's file bytes in guest memory
  u32 image_end = 0;  // end including the zero fill
  std::size_t module_info_section = 0;
};

struct PspExecutableImage {
  ElfBuilder builder;
  PspExecutableLayout layout;
};

PspExecutableImage psp_executable_image(const PspExecutableSpec& spec);

}  // namespace test_support
