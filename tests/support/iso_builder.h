#pragma once
#include <array>
#include <filesystem>
#include <string>

#include "kelprun/types.h"
#include "talvok/disc_writer/game_disc.h"
#include "talvok/disc_writer/iso_writer.h"

namespace test_support {

using talvok::disc_writer::GameDiscSpec;
using talvok::disc_writer::IsoWriter;

// A game disc image as its description gives it (see GameDiscSpec for what each field leaves off).
std::string build_game_disc(const GameDiscSpec& spec = {});

// Ways to spoil an image.
void set_volume_space_size(std::string& image, kelprun::u32 sectors);  // claim another size
void cut_image(std::string& image, std::size_t bytes);                 // keep only the first bytes
std::string not_an_iso(std::size_t bytes);                             // no CD001 anywhere

// Spoilers of the directory record whose identifier is `identifier` as stored ("A.BIN;1",
// "USRDIR"); each throws when the image holds no such record.
std::size_t record_offset(const std::string& image, const std::string& identifier);
kelprun::u32 record_extent(const std::string& image, const std::string& identifier);
void set_record_date(std::string& image, const std::string& identifier,
                     const std::array<kelprun::u8, 7>& date);
void set_record_extent(std::string& image, const std::string& identifier, kelprun::u32 extent);
void set_record_data_length(std::string& image, const std::string& identifier, kelprun::u32 length);
// A record in the sector's zero padding whose head fits but whose identifier runs one byte
// past the sector's end (the padding must hold at least 34 bytes).
void put_record_across_sector_end(std::string& image, kelprun::u32 sector);

// Writes the image and, when `file_size` is larger than the image, extends the file with a
// hole to that size (a large image without the disk space).
std::filesystem::path write_image(const std::filesystem::path& path, const std::string& image,
                                  kelprun::u64 file_size = 0);

}  // namespace test_support
