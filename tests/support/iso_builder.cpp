/*
 * Builds a disc image as a string and then patches chosen bytes of it, so that a test can hold one
 * wrong field in an otherwise ordinary image. The directory record functions all find their record
 * through record_offset and add the field's offset: 2 for the extent, 10 for the data length, 18
 * for the date. The patches work in memory, so they come before write_image.
 */
#include "support/iso_builder.h"

#include <fstream>
#include <stdexcept>

namespace test_support {

std::string build_game_disc(const GameDiscSpec& spec) { return talvok::disc_writer::build_game_disc(spec); }

// The field holds the number twice, low byte first and then high byte first: 0x12345 becomes 45 23
// 01 00 00 01 23 45. An image too short for it makes at() throw.
void set_volume_space_size(std::string& image, kelprun::u32 sectors) {
  constexpr std::size_t kField = 0x8000 + 80;
  for (int i = 0; i < 4; ++i) {
    image.at(kField + i) = static_cast<char>((sectors >> (8 * i)) & 0xFF);
    image.at(kField + 7 - i) = static_cast<char>((sectors >> (8 * i)) & 0xFF);
  }
}

void cut_image(std::string& image, std::size_t bytes) {
  if (bytes < image.size()) image.resize(bytes);
}

std::string not_an_iso(std::size_t bytes) {
  std::string data(bytes, '\0');
  // Capital letters only, so the digits of a volume signature cannot occur.
  for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>('A' + i % 26);
  return data;
}

// Searches for the identifier's length byte followed by the identifier, which sit at offsets 32
// and 33 of a record. The record's own length byte must cover both, which rejects chance matches
// in other data. When several directories hold the name, the first match in the image wins.
std::size_t record_offset(const std::string& image, const std::string& identifier) {
  const std::string pattern = static_cast<char>(identifier.size()) + identifier;
  for (std::size_t at = image.find(pattern); at != std::string::npos; at = image.find(pattern, at + 1)) {
    if (at < 32) continue;
    const std::size_t record = at - 32;
    if (static_cast<unsigned char>(image[record]) >= 33 + identifier.size()) return record;
  }
  throw std::invalid_argument("no directory record " + identifier);
}

namespace {

void put_both32(std::string& image, std::size_t at, kelprun::u32 value) {
  for (int i = 0; i < 4; ++i) {
    image[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    image[at + 7 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

}  // namespace

// Reads the low-byte-first half alone; set_record_extent writes both halves.
kelprun::u32 record_extent(const std::string& image, const std::string& identifier) {
  const std::size_t at = record_offset(image, identifier) + 2;
  kelprun::u32 extent = 0;
  for (int i = 0; i < 4; ++i) extent |= static_cast<kelprun::u32>(static_cast<unsigned char>(image[at + i])) << (8 * i);
  return extent;
}

void set_record_date(std::string& image, const std::string& identifier,
                     const std::array<kelprun::u8, 7>& date) {
  const std::size_t at = record_offset(image, identifier) + 18;
  for (std::size_t i = 0; i < date.size(); ++i) image[at + i] = static_cast<char>(date[i]);
}

void set_record_extent(std::string& image, const std::string& identifier, kelprun::u32 extent) {
  put_both32(image, record_offset(image, identifier) + 2, extent);
}

void set_record_data_length(std::string& image, const std::string& identifier, kelprun::u32 length) {
  put_both32(image, record_offset(image, identifier) + 10, length);
}

void put_record_across_sector_end(std::string& image, kelprun::u32 sector) {
  const std::size_t end = (static_cast<std::size_t>(sector) + 1) * 2048;
  const std::size_t at = image.find_last_not_of('\0', end - 1) + 1;
  const std::size_t free = end - at;
  // With 34 bytes free the identifier starts at byte 33 and has one byte left, while the length
  // written is 34 - 32 = 2.
  if (free < 34) throw std::invalid_argument("the sector has no room for a record head");
  image[at] = static_cast<char>(60);              // record length
  image[at + 32] = static_cast<char>(free - 32);  // identifier length: one byte too many
}

std::filesystem::path write_image(const std::filesystem::path& path, const std::string& image,
                                  kelprun::u64 file_size) {
  std::filesystem::create_directories(path.parent_path());
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  if (file_size > image.size()) std::filesystem::resize_file(path, file_size);
  return path;
}

}  // namespace test_support
