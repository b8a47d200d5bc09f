/*
 * Packs named images into one picture set using the disc writer's records. An entry without image
 * bytes becomes an empty record instead of being dropped, so the entries after it keep their
 * positions.
 */
#include "talvok/asset_writer/ttd_writer.h"

#include "talvok/disc_writer/fpk_writer.h"

namespace talvok::asset_writer {

std::vector<kelprun::u8> write_ttd(const std::vector<TtdEntry>& entries) {
  std::vector<std::string> records;
  for (const TtdEntry& entry : entries) {
    records.push_back(entry.image.empty()
                          ? disc_writer::empty_record()
                          : disc_writer::image_record(entry.name, std::string(entry.image.begin(), entry.image.end())));
  }
  const std::string set = disc_writer::write_picture_set(records);
  return {set.begin(), set.end()};
}

}  // namespace talvok::asset_writer
