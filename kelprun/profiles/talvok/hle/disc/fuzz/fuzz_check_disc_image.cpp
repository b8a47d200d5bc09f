// Feeds malformed images to the disc check. The first byte picks how the input becomes an image:
// raw bytes from sector 16 on (the primary volume descriptor) behind 16 empty sectors, or byte
// patches laid over a valid game disc, optionally cut short, so the fuzzer reaches the deeper
// checks without first having to find a whole ISO 9660 volume.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "talvok/disc/disc_check.h"
#include "talvok/disc_writer/game_disc.h"

namespace {

const std::filesystem::path& image_path() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-disc-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    return std::filesystem::path(pattern);
  }();
  static const bool removed_at_exit = std::atexit([] { unlink(path.c_str()); }) == 0;
  (void)removed_at_exit;
  return path;
}

const std::string& game_disc() {
  static const std::string image = talvok::disc_writer::build_game_disc({});
  return image;
}

// Patches of three bytes each: a 16-bit position (modulo the image size) and the new byte.
std::string patched_disc(const std::uint8_t* data, std::size_t size, bool cut) {
  std::string image = game_disc();
  if (cut && size >= 2) {
    image.resize((static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8) * 2 % image.size());
    data += 2;
    size -= 2;
  }
  if (image.empty()) return image;
  for (; size >= 3; data += 3, size -= 3) {
    const std::size_t at = (static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8) % image.size();
    image[at] = static_cast<char>(data[2]);
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  std::string image;
  if (mode == 0) {
    image.assign(0x8000, '\0');
    image.append(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    image = patched_disc(data + 1, size - 1, mode == 2);
  }
  {
    std::ofstream out(image_path(), std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  const talvok::DiscCheck check = talvok::check_disc_image(image_path());
  if (check.state < 0 || check.state > 3) std::abort();
  return 0;
}
