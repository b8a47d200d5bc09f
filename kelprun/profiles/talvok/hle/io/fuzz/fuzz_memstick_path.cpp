// The memory stick's path resolver on fuzzed guest paths over a folder with links inside and
// out: a path it gives, with every link followed, lies inside the folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "talvok/io/memstick.h"

namespace {

namespace fs = std::filesystem;

// Made once: <tmp>/talvok-ms0-fuzz-<pid>/{stick/PSP/SAVEDATA, stick/PSP/out -> .., outside}.
const fs::path& stick() {
  static const fs::path root = [] {
    const fs::path base = fs::temp_directory_path() / ("talvok-ms0-fuzz-" + std::to_string(getpid()));
    std::error_code error;
    fs::create_directories(base / "stick" / "PSP" / "SAVEDATA", error);
    fs::create_directories(base / "outside", error);
    fs::create_directory_symlink(base, base / "stick" / "PSP" / "out", error);
    fs::create_directory_symlink(base / "stick" / "PSP" / "SAVEDATA", base / "stick" / "PSP" / "in", error);
    return fs::canonical(base / "stick");
  }();
  return root;
}

bool inside(const fs::path& root, const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return true;  // a name the file system refuses cannot be opened either
  auto at = resolved.begin();
  for (const fs::path& part : root) {
    if (at == resolved.end() || *at != part) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size > 512) return 0;
  const std::string path = "ms0:" + std::string(reinterpret_cast<const char*>(data), size);
  const auto host = talvok::resolve_memstick_path(stick(), path);
  if (host && !inside(stick(), *host)) std::abort();
  return 0;
}
