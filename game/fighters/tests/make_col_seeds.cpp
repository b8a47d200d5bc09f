// Writes the stage collision fuzzer's seeds: the fixture meshes as ".col" files, one of them
// in the newer version with an extra block, into the folder given.
#include <fstream>
#include <string>

#include "col_fixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  talvok::asset_writer::ColFile extra = col_fixtures::room();
  extra.version = talvok::asset_writer::ColFile::kExtraVersion;
  extra.parts[0].flags = 0x20000;
  extra.colour_lists = std::vector<std::vector<kelprun::u32>>{{0xFF0000FF, 0xFF00FF00}};
  const std::pair<const char*, talvok::asset_writer::ColFile> seeds[] = {
      {"room.col", col_fixtures::room()}, {"nine_walls.col", col_fixtures::nine_walls()}, {"extra.col", extra}};
  for (const auto& [name, file] : seeds) {
    const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(file);
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return 1;
  }
  return 0;
}
