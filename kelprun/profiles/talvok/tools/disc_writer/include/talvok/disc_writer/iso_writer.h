#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace talvok::disc_writer {

// Writes small ISO 9660 images: a primary volume descriptor, the path tables, directories and
// files, each file in contiguous sectors. Paths are "/"-separated; their folders are implied.
struct FileExtent {
  std::uint32_t sector = 0;  // the file's first 2048-byte sector
  std::uint32_t size = 0;
};

class IsoWriter {
 public:
  void add_file(const std::string& path, std::string bytes);
  std::string build() const;
  // Also gives where each file (by the path it was added with) lies on the image.
  std::string build(std::map<std::string, FileExtent>& extents) const;
  // The image with the game's fpack/sector.lst added, naming each of `listed` (paths as
  // added, "PSP_GAME/USRDIR/data/...") by its "disc0:/" path, sector and size.
  std::string build_with_sector_list(const std::vector<std::string>& listed) const;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace talvok::disc_writer
