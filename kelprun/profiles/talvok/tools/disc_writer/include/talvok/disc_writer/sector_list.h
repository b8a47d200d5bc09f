#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace talvok::disc_writer {

// One entry of the game's fpack/sector.lst: a file's whole guest path and its place on the
// raw disc.
struct SectorListEntry {
  std::string path;  // "disc0:/PSP_GAME/USRDIR/data/...", at most 127 bytes
  std::uint32_t sector = 0;
  std::uint32_t size = 0;
};

// The 12-byte header (zeros) and 136 bytes per entry.
std::string write_sector_list(const std::vector<SectorListEntry>& entries);

inline constexpr const char* kSectorListPath = "PSP_GAME/USRDIR/data/fpack/sector.lst";

}  // namespace talvok::disc_writer
