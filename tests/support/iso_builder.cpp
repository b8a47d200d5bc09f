#include "support/iso_builder.h"

#include <fstream>
#include <stdexcept>

namespace test_support {

std::string build_game_disc(const GameDiscSpec& spec) { return talvok::disc_writer::build_game_disc(spec); }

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
  for (std::size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>('A' + i % 26);
  return data;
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
