/*
 * Decodes the ELF symbol table and ELF relocation sections of a PSP executable from the section
 * bytes into plain structures. Both readers check that a section holds whole entries before they
 * cut it up, and throw when it does not. Guest memory is not involved, and values are given as the
 * file states them.
 */
#include "kelprun/error.h"
#include "kelprun/psp_executable.h"
#include "loader/psp_executable_bytes.h"

namespace kelprun {

namespace {

constexpr u32 kSymbolSize = 16;
constexpr u32 kRelSize = 8;

// A table section is malformed when its size is not a whole number of entries or it
// declares another entry size.
bool whole_entries(const SectionHeader& section, u32 entry) {
  // An entry size of 0 counts as not declared, and then the total size alone decides.
  return section.size % entry == 0 && (section.entry_size == 0 || section.entry_size == entry);
}

}  // namespace

std::vector<ElfSymbol> read_elf_symbols(const PspExecutable& executable) {
  const auto& sections = executable.sections();
  const SectionHeader* table = nullptr;
  // The first symbol table found is used; later ones are ignored.
  for (const SectionHeader& section : sections) {
    if (section.type == kShtSymtab) {
      table = &section;
      break;
    }
  }
  // A file without a symbol table gives an empty list and no error.
  if (table == nullptr) return {};
  // The link field is the section index of the name table, so it is checked before it is used as
  // an index.
  if (!whole_entries(*table, kSymbolSize) || table->link >= sections.size()) {
    throw Error("Malformed ELF symbol table " + table->name);
  }
  const std::span<const u8> names = executable.section_bytes(sections[table->link]);
  const std::span<const u8> bytes = executable.section_bytes(*table);
  std::vector<ElfSymbol> symbols(bytes.size() / kSymbolSize);
  // Entry 0 is kept as well, so positions in the result equal ELF symbol numbers.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const u64 at = u64{i} * kSymbolSize;
    ElfSymbol& symbol = symbols[i];
    symbol.name = psp_detail::terminated_name(names, psp_detail::le32(bytes, at));
    symbol.value = psp_detail::le32(bytes, at + 4);
    symbol.size = psp_detail::le32(bytes, at + 8);
    // One byte holds both fields: 0x12 means type 2 and binding 1.
    symbol.type = bytes[at + 12] & 0xF;
    symbol.binding = bytes[at + 12] >> 4;
    symbol.section_index = psp_detail::le16(bytes, at + 14);
  }
  return symbols;
}

std::vector<ElfRelocation> read_elf_relocations(const PspExecutable& executable,
                                                const SectionHeader& section) {
  if (section.type != kShtRel || !whole_entries(section, kRelSize)) {
    throw Error("Malformed ELF relocation section " + section.name);
  }
  const std::span<const u8> bytes = executable.section_bytes(section);
  std::vector<ElfRelocation> records(bytes.size() / kRelSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const u64 at = u64{i} * kRelSize;
    const u32 info = psp_detail::le32(bytes, at + 4);
    // The info word 0x00000305 splits into type 5 and symbol index 3.
    records[i] = ElfRelocation{psp_detail::le32(bytes, at), info & 0xFF, info >> 8};
  }
  return records;
}

}  // namespace kelprun
