/*
 * Builds little-endian 32-bit MIPS ELF images in memory, and on top of that a small PSP executable
 * with module info and imports. ElfBuilder collects segments and sections; build() then writes
 * segment data, section data, names and section headers in that order, and fills the reserved ELF
 * and program headers last, when the offsets are known. Indexes tie the calls together: segments
 * count from 0 and sections from 1.
 */
#include "support/elf_builder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace test_support {

namespace {

// build() also stores these sizes in the ELF header, where program_header_offset and
// section_header_offset read the entry sizes back.
constexpr u32 kHeaderSize = 52;
constexpr u32 kProgramHeaderSize = 32;
constexpr u32 kSectionHeaderSize = 40;

// Lowest byte first: 0x08804000 is appended as 00 40 80 08.
void append_u32(std::vector<u8>& bytes, u32 value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<u8>(value >> (8 * i)));
}

void pad_to(std::vector<u8>& bytes, u64 alignment) {
  while (bytes.size() % alignment != 0) bytes.push_back(0);
}

// Appends a NUL-terminated name to a string table and returns its offset.
u32 add_name(std::vector<u8>& table, const std::string& name) {
  const u32 offset = static_cast<u32>(table.size());
  table.insert(table.end(), name.begin(), name.end());
  table.push_back(0);
  return offset;
}

u16 get_u16(const std::vector<u8>& bytes, u64 offset) {
  return static_cast<u16>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

}  // namespace

// Overwrites bytes that already exist; at() throws past the end instead of growing the image.
void put_u16(std::vector<u8>& bytes, u64 offset, u16 value) {
  bytes.at(offset) = static_cast<u8>(value);
  bytes.at(offset + 1) = static_cast<u8>(value >> 8);
}

void put_u32(std::vector<u8>& bytes, u64 offset, u32 value) {
  for (u64 i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<u8>(value >> (8 * i));
}

u32 get_u32(const std::vector<u8>& bytes, u64 offset) {
  u32 value = 0;
  for (u64 i = 0; i < 4; ++i) value |= static_cast<u32>(bytes.at(offset + i)) << (8 * i);
  return value;
}

// Uses the table offset and entry size stored in the bytes, so it follows a header that was
// changed after build(). The u64 keeps the sum from wrapping at 32 bits.
u64 program_header_offset(const std::vector<u8>& elf, std::size_t index) {
  return u64{get_u32(elf, elf_field::kPhoff)} + index * get_u16(elf, elf_field::kPhentsize);
}

u64 section_header_offset(const std::vector<u8>& elf, std::size_t index) {
  return u64{get_u32(elf, elf_field::kShoff)} + index * get_u16(elf, elf_field::kShentsize);
}

ElfBuilder::ElfBuilder(u16 type, u32 entry) : type_(type), entry_(entry) {}

std::size_t ElfBuilder::add_segment(ElfSegment segment) {
  segments_.push_back(std::move(segment));
  return segments_.size() - 1;
}

// Returns the size after the push, so the first section gets 1: header 0 is the null section that
// build() leaves zeroed.
std::size_t ElfBuilder::add_section(ElfSection section) {
  sections_.push_back(std::move(section));
  return sections_.size();
}

// Adds two sections and returns the index of .symtab; .strtab goes first because the link field
// needs its index. The 16 zero bytes are the null symbol, so symbols[0] becomes symbol 1, and the
// leading NUL makes name offset 0 the empty name.
std::size_t ElfBuilder::add_symbol_table(const std::vector<kelprun::ElfSymbol>& symbols) {
  std::vector<u8> names{0};
  std::vector<u8> entries(16, 0);
  for (const kelprun::ElfSymbol& symbol : symbols) {
    append_u32(entries, symbol.name.empty() ? 0 : add_name(names, symbol.name));
    append_u32(entries, symbol.value);
    append_u32(entries, symbol.size);
    // Binding takes the high four bits and type the low four: binding 1 with type 2 gives 0x12.
    entries.push_back(static_cast<u8>((symbol.binding << 4) | (symbol.type & 0xF)));
    entries.push_back(0);
    entries.push_back(static_cast<u8>(symbol.section_index));
    entries.push_back(static_cast<u8>(symbol.section_index >> 8));
  }
  const std::size_t strtab = add_section({.name = ".strtab", .type = kelprun::kShtStrtab,
                                          .data = std::move(names), .alignment = 1});
  return add_section({.name = ".symtab", .type = kelprun::kShtSymtab, .data = std::move(entries),
                      .link = static_cast<u32>(strtab), .info = 1, .entry_size = 16});
}

std::size_t ElfBuilder::add_rel_section(const std::string& name, u32 relocated_section,
                                        const std::vector<kelprun::ElfRelocation>& records) {
  std::vector<u8> data;
  for (const kelprun::ElfRelocation& record : records) {
    append_u32(data, record.offset);
    // Symbol index above, type in the low byte: symbol 3 with type 5 gives 0x305.
    append_u32(data, (record.symbol_index << 8) | (record.type & 0xFF));
  }
  return add_section({.name = name, .type = kelprun::kShtRel, .data = std::move(data),
                      .info = relocated_section, .entry_size = 8});
}

std::size_t ElfBuilder::add_psp_relocations(const std::string& name,
                                            const std::vector<PspRelocation>& records) {
  std::vector<u8> data;
  for (const PspRelocation& record : records) {
    append_u32(data, record.offset);
    // Base segment 1, target segment 0 and type 5 pack to 0x00010005.
    append_u32(data, (record.base_segment << 16) | (record.target_segment << 8) | record.type);
  }
  return add_section({.name = name, .type = kelprun::kShtPspRelocation, .data = std::move(data),
                      .entry_size = 8});
}

std::vector<u8> ElfBuilder::build() const {
  std::vector<u8> out(kHeaderSize + kProgramHeaderSize * segments_.size(), 0);

  std::vector<u32> segment_offsets;
  for (const ElfSegment& segment : segments_) {
    // Data starts on a 16-byte file boundary whatever the segment's own alignment says: with one
    // segment the headers end at 84 and its data starts at 96.
    pad_to(out, 16);
    segment_offsets.push_back(static_cast<u32>(out.size()));
    out.insert(out.end(), segment.data.begin(), segment.data.end());
  }

  std::vector<u8> names{0};
  struct Placed {
    u32 name, offset, size;
  };
  std::vector<Placed> placed;
  for (const ElfSection& section : sections_) {
    Placed p{add_name(names, section.name), 0, section.size};
    // A section inside a segment adds no bytes: it points into the segment's data and keeps its
    // stated size, and its own data is not written.
    if (section.segment) {
      if (*section.segment >= segments_.size()) throw std::logic_error("section in a missing segment");
      p.offset = segment_offsets[*section.segment] + section.segment_offset;
    } else if (section.type == kelprun::kShtNobits) {
      // A NOBITS section occupies no file space, so its stated size is kept and nothing is
      // appended.
      p.offset = static_cast<u32>(out.size());
    } else {
      pad_to(out, 4);
      p.offset = static_cast<u32>(out.size());
      p.size = static_cast<u32>(section.data.size());
      out.insert(out.end(), section.data.begin(), section.data.end());
    }
    placed.push_back(p);
  }
  // The table's own name must go in before the table is copied to the image.
  const u32 shstrtab_name = add_name(names, ".shstrtab");
  const u32 shstrtab_offset = static_cast<u32>(out.size());
  out.insert(out.end(), names.begin(), names.end());

  pad_to(out, 4);
  const u32 shoff = static_cast<u32>(out.size());
  // Two more than were added, for the null section and .shstrtab: four sections give 6 headers,
  // with .shstrtab at index 5.
  const u32 shnum = static_cast<u32>(sections_.size() + 2);
  out.resize(out.size() + u64{kSectionHeaderSize} * shnum, 0);
  const auto section_header = [&](u32 index, u32 name, const ElfSection& s, u32 offset, u32 size) {
    u64 at = shoff + u64{index} * kSectionHeaderSize;
    for (u32 field : {name, s.type, s.flags, s.address, offset, size, s.link, s.info, s.alignment,
                      s.entry_size}) {
      put_u32(out, at, field);
      at += 4;
    }
  };
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    section_header(static_cast<u32>(i + 1), placed[i].name, sections_[i], placed[i].offset, placed[i].size);
  }
  section_header(shnum - 1, shstrtab_name, ElfSection{.type = kelprun::kShtStrtab, .alignment = 1},
                 shstrtab_offset, static_cast<u32>(names.size()));

  const u8 ident[] = {0x7F, 'E', 'L', 'F', 1, 1, 1};
  std::copy(std::begin(ident), std::end(ident), out.begin());
  put_u16(out, elf_field::kType, type_);
  put_u16(out, elf_field::kMachine, kelprun::kElfMachineMips);
  put_u32(out, 20, 1);  // e_version
  put_u32(out, elf_field::kEntry, entry_);
  // Offset 0 says that there is no program header table.
  put_u32(out, elf_field::kPhoff, segments_.empty() ? 0 : kHeaderSize);
  put_u32(out, elf_field::kShoff, shoff);
  put_u16(out, 40, kHeaderSize);  // e_ehsize
  put_u16(out, elf_field::kPhentsize, kProgramHeaderSize);
  put_u16(out, elf_field::kPhnum, static_cast<u16>(segments_.size()));
  put_u16(out, elf_field::kShentsize, kSectionHeaderSize);
  put_u16(out, elf_field::kShnum, static_cast<u16>(shnum));
  put_u16(out, elf_field::kShstrndx, static_cast<u16>(shnum - 1));

  for (std::size_t i = 0; i < segments_.size(); ++i) {
    const ElfSegment& s = segments_[i];
    const u32 file_size = static_cast<u32>(s.data.size());
    // A memory size of 0 stands for the file size; a larger one leaves a tail that the loader
    // fills with zeros.
    const u32 memory_size = s.memory_size != 0 ? s.memory_size : file_size;
    u64 at = kHeaderSize + u64{kProgramHeaderSize} * i;
    // The address appears twice, as the virtual and then the physical address.
    for (u32 field : {s.type, segment_offsets[i], s.virtual_address, s.virtual_address, file_size,
                      memory_size, s.flags, s.alignment}) {
      put_u32(out, at, field);
      at += 4;
    }
  }
  return out;
}

// Appends code, module info, library names, NID tables, stubs and import entries to one segment,
// noting each address on the way. The module info is reserved early but filled near the end,
// because it holds the bounds of the import entries.
PspExecutableImage psp_executable_image(const PspExecutableSpec& spec) {
  PspExecutableLayout layout;
  std::vector<u8> image = spec.code;
  // The guest address of the next byte to be appended, so it must be read before the append it
  // describes.
  const auto here = [&] { return spec.base + static_cast<u32>(image.size()); };
  const auto put = [&](u32 address, u32 value) { put_u32(image, address - spec.base, value); };
  pad_to(image, 16);

  layout.module_info = here();
  image.resize(image.size() + 52, 0);
  pad_to(image, 16);

  std::vector<u32> names;
  for (const PspImportSpec& import : spec.imports) {
    names.push_back(here());
    add_name(image, import.module);
    pad_to(image, 4);
  }
  for (const PspImportSpec& import : spec.imports) {
    layout.nid_tables.push_back(here());
    for (u32 nid : import.nids) append_u32(image, nid);
  }
  const u32 stubs_start = here();
  for (const PspImportSpec& import : spec.imports) {
    // Each stub is 8 bytes, in the order of the NIDs, so the stub of NID i lies at the table's
    // address plus 8 * i.
    layout.stub_tables.push_back(here());
    for (std::size_t i = 0; i < import.nids.size(); ++i) {
      append_u32(image, 0x03E00008);  // jr ra
      append_u32(image, 0);           // nop
    }
  }
  const u32 stubs_end = here();

  layout.import_start = here();
  for (std::size_t i = 0; i < spec.imports.size(); ++i) {
    const PspImportSpec& import = spec.imports[i];
    const u32 entry = here();
    layout.entries.push_back(entry);
    // An entry takes at least the 20 bytes written below, even when its stated length is shorter;
    // a length of 6 takes 24.
    const u32 entry_size = import.length_words < 6 ? 20 : 4u * import.length_words;
    image.resize(image.size() + entry_size, 0);
    put(entry, names[i]);
    put(entry + 4, 0x00090011);  // version and attributes
    // The length sits in the low bits and the function count in the upper half: length 5 with 3
    // NIDs gives 0x00030005.
    put(entry + 8, import.length_words | (static_cast<u32>(import.nids.size()) << 16));
    put(entry + 12, layout.nid_tables[i]);
    put(entry + 16, layout.stub_tables[i]);
  }
  layout.import_end = here();
  layout.file_end = here();
  layout.image_end = layout.file_end + spec.zero_fill;

  const u32 info = layout.module_info;
  put(info, spec.attributes | (u32{spec.version_low} << 16) | (u32{spec.version_high} << 24));
  // The name field runs from byte 4 to byte 31; cutting at 27 characters keeps a closing NUL
  // before the gp at byte 32.
  const std::string name = spec.module_name.substr(0, 27);
  std::copy(name.begin(), name.end(), image.begin() + (info + 4 - spec.base));
  put(info + 32, spec.gp);
  // Equal start and end addresses make the export table empty; the next pair bounds the imports.
  put(info + 36, layout.import_start);
  put(info + 40, layout.import_start);
  put(info + 44, layout.import_start);
  put(info + 48, layout.import_end);

  // Taken before the image is moved into the segment, since memory_size is evaluated after that
  // move.
  const u32 file_size = static_cast<u32>(image.size());
  PspExecutableImage result{ElfBuilder(kelprun::kElfTypeExecutable, spec.base), layout};
  ElfBuilder& builder = result.builder;
  builder.add_segment({.virtual_address = spec.base, .data = std::move(image),
                       .memory_size = file_size + spec.zero_fill});
  // Describes a range already inside segment 0, so build() writes a header for it but no further
  // data.
  const auto in_segment = [&](const char* section_name, u32 flags, u32 start, u32 end) {
    return builder.add_section({.name = section_name, .flags = flags, .address = start,
                                .segment = 0, .segment_offset = start - spec.base, .size = end - start});
  };
  in_segment(".text", 6, spec.base, spec.base + static_cast<u32>(spec.code.size()));
  result.layout.module_info_section = in_segment(".rodata.sceModuleInfo", 2, info, info + 52);
  in_segment(".sceStub.text", 6, stubs_start, stubs_end);
  in_segment(".lib.stub", 2, layout.import_start, layout.import_end);
  return result;
}

}  // namespace test_support
