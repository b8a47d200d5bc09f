/*
 * Serialises the sector list as a zeroed header followed by fixed-size records, with sizes and
 * field offsets taken from the shared format header.
 */
#include "talvok/disc_writer/sector_list.h"

#include <cstddef>
#include <stdexcept>

#include "shared/fpack_format.h"

namespace talvok::disc_writer {
namespace {

constexpr std::size_t kHeader = kSectorListHeaderBytes;
// The leading :: selects the on-disc struct, not this namespace's entry type of the same name.
constexpr std::size_t kEntry = sizeof(::SectorListEntry);
constexpr std::size_t kPathBytes = kSectorListPathBytes;

void put32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string write_sector_list(const std::vector<SectorListEntry>& entries) {
  std::string list(kHeader + kEntry * entries.size(), '\0');
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const SectorListEntry& e = entries[i];
    // The path must be shorter than its field so that a zero byte remains behind it.
    if (e.path.size() >= kPathBytes) throw std::length_error("sector.lst path too long: " + e.path);
    const std::size_t at = kHeader + kEntry * i;
    list.replace(at, e.path.size(), e.path);
    put32(list, at + offsetof(::SectorListEntry, sector), e.sector);
    put32(list, at + offsetof(::SectorListEntry, size), e.size);
  }
  return list;
}

}  // namespace talvok::disc_writer
