/*
 * Loads a PSP program file into memory and decodes its ELF header, program headers and sections.
 * read_psp_executable reads the bytes, and the constructor parses them at once, so malformed input
 * throws before a caller gets an object. Offsets from the file are checked against its size before
 * use. The object owns the bytes, and section_bytes hands out views into them.
 */
#include "kelprun/psp_executable.h"

#include <fstream>
#include <utility>

#include "kelprun/error.h"
#include "loader/psp_executable_bytes.h"

namespace kelprun {

using psp_detail::fits;
using psp_detail::le16;
using psp_detail::le32;

namespace {

// Smallest sizes that hold the fields read here; the step between table entries comes from the
// file.
constexpr u64 kElfHeaderSize = 52;
constexpr u64 kProgramHeaderSize = 32;
constexpr u64 kSectionHeaderSize = 40;

// Reads four bytes without a size check, so the caller must have made sure they exist.
bool starts_with(const std::vector<u8>& bytes, const char (&text)[5]) {
  for (int i = 0; i < 4; ++i) {
    if (bytes[i] != static_cast<u8>(text[i])) return false;
  }
  return true;
}

ProgramHeader read_program_header(std::span<const u8> b, u64 at) {
  // The eight consecutive words fill the struct by position, so its member order must match the
  // file's.
  return ProgramHeader{le32(b, at),      le32(b, at + 4),  le32(b, at + 8),  le32(b, at + 12),
                       le32(b, at + 16), le32(b, at + 20), le32(b, at + 24), le32(b, at + 28)};
}

}  // namespace

PspExecutable::PspExecutable(std::vector<u8> bytes, std::string path)
    : bytes_(std::move(bytes)), path_(std::move(path)) {
  parse();
}

void PspExecutable::parse() {
  const std::span<const u8> b(bytes_);
  const u64 size = b.size();
  // Recognised containers get a helpful message before the general size and format checks; shorter
  // files fall through to the truncation error.
  if (size > 3) {
    if (starts_with(bytes_, "~PSP")) {
      throw Error("Encrypted/compressed ~PSP executable detected. Provide a decrypted ELF/PRX dump.");
    }
    if (bytes_[0] == 0 && bytes_[1] == 'P' && bytes_[2] == 'B' && bytes_[3] == 'P') {
      throw Error("PBP container detected. Extract DATA.PSP or provide BOOT.BIN/decrypted EBOOT.BIN.");
    }
  }
  if (size < kElfHeaderSize) psp_detail::throw_truncated(path_);
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x
  // escape.
  if (!starts_with(bytes_, "\x7F" "ELF")) throw Error("Not an ELF file: " + path_);
  if (b[4] != 1 || b[5] != 1) throw Error("Kelprun requires ELF32 little-endian input");
  if (le16(b, 18) != kElfMachineMips) throw Error("ELF machine is not MIPS/Allegrex");
  type_ = le16(b, 16);
  entry_ = le32(b, 24);
  // Kept in 64 bits so that offset plus index times entry size cannot wrap around before the
  // bounds check.
  const u64 phoff = le32(b, 28);
  const u64 shoff = le32(b, 32);
  const u64 phentsize = le16(b, 42);
  const u64 phnum = le16(b, 44);
  const u64 shentsize = le16(b, 46);
  const u64 shnum = le16(b, 48);
  const u64 shstrndx = le16(b, 50);
  // Zero passes, since a file without the table may leave the size at 0.
  if (phentsize != 0 && phentsize < kProgramHeaderSize) throw Error("Invalid ELF program header size");
  if (shentsize != 0 && shentsize < kSectionHeaderSize) throw Error("Invalid ELF section header size");

  program_headers_.reserve(phnum);
  for (u64 i = 0; i < phnum; ++i) {
    const u64 at = phoff + i * phentsize;
    if (!fits(at, kProgramHeaderSize, size)) psp_detail::throw_truncated(path_);
    const ProgramHeader header = read_program_header(b, at);
    // A segment with no file bytes, such as pure zero-filled memory, may carry an offset outside
    // the file.
    if (header.file_size != 0 && !fits(header.offset, header.file_size, size)) {
      psp_detail::throw_truncated(path_);
    }
    program_headers_.push_back(header);
  }

  std::vector<u32> name_offsets;
  sections_.reserve(shnum);
  name_offsets.reserve(shnum);
  for (u64 i = 0; i < shnum; ++i) {
    const u64 at = shoff + i * shentsize;
    if (!fits(at, kSectionHeaderSize, size)) psp_detail::throw_truncated(path_);
    SectionHeader section;
    section.type = le32(b, at + 4);
    section.flags = le32(b, at + 8);
    section.address = le32(b, at + 12);
    section.offset = le32(b, at + 16);
    section.size = le32(b, at + 20);
    section.link = le32(b, at + 24);
    section.info = le32(b, at + 28);
    section.alignment = le32(b, at + 32);
    section.entry_size = le32(b, at + 36);
    // NOBITS sections state a size but take no space in the file.
    if (section.size != 0 && section.type != kShtNobits && !fits(section.offset, section.size, size)) {
      psp_detail::throw_truncated(path_);
    }
    // Names are resolved after the loop, because the string table is itself a section and may come
    // late in the list.
    name_offsets.push_back(le32(b, at));
    sections_.push_back(std::move(section));
  }

  // Without a valid string table index the file still loads, with its section names left unset.
  if (shstrndx >= sections_.size()) return;
  const SectionHeader& names = sections_[shstrndx];
  // Checked again because the loop above skips the test for a NOBITS section.
  if (!fits(names.offset, names.size, size)) psp_detail::throw_truncated(path_);
  const std::span<const u8> table = b.subspan(names.offset, names.size);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    sections_[i].name = psp_detail::terminated_name(table, name_offsets[i]);
  }
}

u32 PspExecutable::segment_address(std::size_t index, u32 load_base) const {
  if (index >= program_headers_.size()) {
    throw Error("PSP segment index outside program header table");
  }
  const u32 address = program_headers_[index].virtual_address;
  // A relocatable segment at 0x1000 loaded at 0x08804000 ends up at 0x08805000; a fixed one
  // ignores load_base.
  return relocatable() ? address + load_base : address;
}

u32 PspExecutable::entry_address(u32 load_base) const {
  return relocatable() ? entry_ + load_base : entry_;
}

// Returns the first match if names repeat. The pointer refers into sections_, so it must not
// outlive this object.
const SectionHeader* PspExecutable::find_section(std::string_view name) const {
  for (const SectionHeader& section : sections_) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

std::span<const u8> PspExecutable::section_bytes(const SectionHeader& section) const {
  if (section.type == kShtNobits || section.size == 0) return {};
  // Repeated here because the caller may pass a header that did not come from parse.
  if (!fits(section.offset, section.size, bytes_.size())) psp_detail::throw_truncated(path_);
  return std::span<const u8>(bytes_).subspan(section.offset, section.size);
}

PspExecutable read_psp_executable(const std::filesystem::path& path) {
  const std::string text = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot open PSP executable: " + text);
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  // tellg reports failure as -1, so this also catches a stream whose length cannot be found,
  // before the value becomes an unsigned size.
  if (length <= 0) throw Error("PSP executable is empty: " + text);
  in.seekg(0, std::ios::beg);
  std::vector<u8> bytes(static_cast<std::size_t>(length));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
    throw Error("Failed reading PSP executable: " + text);
  }
  return PspExecutable(std::move(bytes), text);
}

}  // namespace kelprun
