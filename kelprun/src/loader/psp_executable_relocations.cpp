/*
 * Patches the loaded image of a relocatable PSP module for the address it was placed at. Each
 * relocation section goes through several passes: its records are decoded, the words they point at
 * are read, HI16 records are matched with a later LO16, and then the words are rewritten. A record
 * that cannot be applied is counted and skipped, while a section of malformed size throws. One
 * list of segment bases, indexed by program header number, serves both segment fields of a record.
 */
#include <optional>
#include <unordered_map>

#include "kelprun/error.h"
#include "kelprun/guest_memory.h"
#include "kelprun/psp_executable.h"
#include "loader/psp_executable_bytes.h"

namespace kelprun {

namespace {

constexpr u64 kRecordSize = 8;

// The info word packs the type and two segment numbers. For example, 0x00010005 is type 5 with
// target segment 0, which locates the word to patch, and base segment 1, whose address is added to
// it.
struct PspRecord {
  u32 offset;
  u32 info;
  u32 type() const { return info & 0xF; }
  u32 target_segment() const { return (info >> 8) & 0xFF; }
  u32 base_segment() const { return (info >> 16) & 0xFF; }
  // Records of one HI16/LO16 pair share the target and address-base segments.
  u32 pair_key() const { return info >> 8; }
};

// The record's state after the first pass: the word at its target before any write,
// or nothing when the record is invalid.
struct Prepared {
  u32 target = 0;
  std::optional<u32> word;
};

// 0x8000 becomes 0xFFFF8000, so adding the result in u32 arithmetic subtracts 0x8000; 0x7FFF stays
// as it is.
u32 sign_extend16(u32 value) { return static_cast<u32>(static_cast<i32>(static_cast<i16>(value & 0xFFFF))); }

std::vector<PspRecord> read_records(const PspExecutable& executable, const SectionHeader& section) {
  if (section.size % kRecordSize != 0) {
    throw Error("Malformed PSP relocation section " + section.name);
  }
  const std::span<const u8> bytes = executable.section_bytes(section);
  std::vector<PspRecord> records(bytes.size() / kRecordSize);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const u64 at = i * kRecordSize;
    records[i] = PspRecord{psp_detail::le32(bytes, at), psp_detail::le32(bytes, at + 4)};
  }
  return records;
}

// Reads the target words before the section's first write, so each record works from the word as
// it stood then, even if another record patches the same place. The result keeps the indexes of
// the records; an invalid one is counted here and left without a word.
std::vector<Prepared> prepare(const std::vector<PspRecord>& records, const std::vector<u32>& bases,
                              const GuestMemory& memory, RelocationStats& stats) {
  std::vector<Prepared> prepared(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const PspRecord& record = records[i];
    if (record.target_segment() >= bases.size()) {
      ++stats.invalid;
      continue;
    }
    const u32 target = bases[record.target_segment()] + record.offset;
    // Only a plain 32-bit word may be unaligned; the 26-bit and 16-bit types patch fields of MIPS
    // instructions, which sit on 4-byte boundaries.
    if (!memory.in_range(target, 4) || ((target & 3) != 0 && record.type() != kRMips32)) {
      ++stats.invalid;
      continue;
    }
    prepared[i] = Prepared{target, memory.load32(target)};
  }
  return prepared;
}

// For each HI16 record, the first valid LO16 record after it with the same pair key.
std::vector<std::optional<std::size_t>> pair_hi16(const std::vector<PspRecord>& records,
                                                  const std::vector<Prepared>& prepared) {
  std::vector<std::optional<std::size_t>> partner(records.size());
  std::unordered_map<u32, std::size_t> next_lo16;
  // Walking backwards, a nearer LO16 replaces a farther one in the map, so the map holds the
  // closest following one for each key. Several HI16 records in a row can thus share one LO16.
  for (std::size_t i = records.size(); i-- > 0;) {
    if (records[i].type() == kRMipsHi16) {
      const auto found = next_lo16.find(records[i].pair_key());
      if (found != next_lo16.end()) partner[i] = found->second;
    } else if (records[i].type() == kRMipsLo16 && prepared[i].word) {
      next_lo16[records[i].pair_key()] = i;
    }
  }
  return partner;
}

void relocate_section(const PspExecutable& executable, const SectionHeader& section,
                      const std::vector<u32>& bases, GuestMemory& memory, RelocationStats& stats) {
  const std::vector<PspRecord> records = read_records(executable, section);
  const std::vector<Prepared> prepared = prepare(records, bases, memory, stats);
  const std::vector<std::optional<std::size_t>> partner = pair_hi16(records, prepared);
  for (std::size_t i = 0; i < records.size(); ++i) {
    ++stats.total;
    // Already counted as invalid by prepare, so it is not counted a second time.
    if (!prepared[i].word) continue;
    const PspRecord& record = records[i];
    if (record.base_segment() >= bases.size()) {
      ++stats.invalid;
      continue;
    }
    const u32 w = *prepared[i].word;
    const u32 b = bases[record.base_segment()];
    u32 relocated;
    switch (record.type()) {
      case kRMips32:
        relocated = w + b;
        ++stats.applied_32;
        break;
      case kRMips26:
        // The jump field holds a word index, hence the base shifted by two, and the top six opcode
        // bits are kept. With w = 0x0C000010 and b = 0x08804000, the result is 0x0E201010, whose
        // field 0x02201010 stands for address 0x08804040.
        relocated = (w & 0xFC000000) | ((w + (b >> 2)) & 0x03FFFFFF);
        ++stats.applied_26;
        break;
      case kRMipsHi16: {
        if (!partner[i]) {
          ++stats.invalid;
          continue;
        }
        // The partner is sure to have a word, as pair_hi16 matches only valid LO16 records.
        const u32 low = sign_extend16(*prepared[*partner[i]].word);
        // Rebuilds the full address from both halves. With a high half of 0x0001, a low half of
        // 0x9000 and b = 0x08804000, full is 0x0880D000. Its low half 0xD000 will be sign-extended
        // to a negative number, so the stored high half becomes 0x0881 and not 0x0880.
        const u32 full = (w << 16) + b + low;
        // The high half carries the borrow that the sign-extended low half takes.
        relocated = (w & 0xFFFF0000) | ((full - sign_extend16(full)) >> 16);
        ++stats.applied_hi16;
        break;
      }
      case kRMipsLo16:
        // A carry out of the low half is dropped here; the HI16 computation accounts for it. No
        // partner is needed.
        relocated = (w & 0xFFFF0000) | ((w + b) & 0xFFFF);
        ++stats.applied_lo16;
        break;
      default:
        // The word in memory stays unchanged for an unsupported type.
        ++stats.unsupported;
        continue;
    }
    memory.store32(prepared[i].target, relocated);
  }
}

}  // namespace

RelocationStats apply_psp_relocations(const PspExecutable& executable, GuestMemory& memory,
                                      u32 load_base) {
  RelocationStats stats;
  // A module that is not relocatable keeps its words, and its statistics stay at their defaults.
  if (!executable.relocatable()) return stats;
  std::vector<u32> bases;
  // Headers of other types get a base too, so that the segment numbers in the records index this
  // list directly.
  for (const ProgramHeader& header : executable.program_headers()) {
    bases.push_back(header.virtual_address + load_base);
  }
  for (const SectionHeader& section : executable.sections()) {
    if (section.type == kShtPspRelocation) relocate_section(executable, section, bases, memory, stats);
  }
  return stats;
}

}  // namespace kelprun
