#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace talvok {

enum class EbootState { missing = 0, ready = 1, wrong_file = 2 };

// The first regular file of: game/EBOOT.BIN, game/QXRV52804_EBOOT.BIN, then EBOOT.BIN and
// QXRV52804_EBOOT.BIN beside the program; empty when none is.
std::filesystem::path find_eboot(const std::filesystem::path& program_folder);

// Tells a usable executable from a wrong one by its digest; hashes a file again only when
// its path or last-write time changed since the last check.
class EbootChecker {
 public:
  EbootChecker(std::filesystem::path program_folder, std::string expected_digest,
               std::filesystem::path given_path);

  EbootState check_eboot(std::string& message);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path program_folder_;
  std::string expected_digest_;
  bool eboot_given_;
  std::filesystem::path path_;
  std::filesystem::path cached_path_;
  std::int64_t cached_time_ = 0;
  EbootState cached_state_ = EbootState::missing;
  bool cache_filled_ = false;
};

}  // namespace talvok
