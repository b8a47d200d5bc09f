// Feeds arbitrary images to the disc check. The input becomes the image from sector 16 on (the
// primary volume descriptor), behind 16 empty sectors, so short inputs reach the parsers.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "talvok/disc/disc_check.h"

namespace {

const std::filesystem::path& image_path() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-disc-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    return std::filesystem::path(pattern);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(image_path(), std::ios::binary | std::ios::trunc);
    const std::string system_area(0x8000, '\0');
    out.write(system_area.data(), static_cast<std::streamsize>(system_area.size()));
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const talvok::DiscCheck check = talvok::check_disc_image(image_path());
  if (check.state < 0 || check.state > 3) std::abort();
  return 0;
}
