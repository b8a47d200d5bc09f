/*
 * Finds the executable and judges it by its SHA-256 digest. EbootChecker either keeps the path it
 * was given or searches the program folder anew at each check, then compares path and write time
 * with its cache before hashing. The state goes back as the result and a short text for the user
 * through the message argument.
 */
#include "eboot_check.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "kelprun/sha256.h"

namespace talvok {
namespace fs = std::filesystem;

namespace {

bool is_regular(const fs::path& path) {
  // The error_code overload makes an unreadable path count as no file instead of throwing.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::int64_t file_time(const fs::path& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  // A time that cannot be read becomes the smallest value, so two failed reads in a row compare
  // equal and cause no new hash.
  if (error) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(time.time_since_epoch().count());
}

std::string display_path(const fs::path& path, const fs::path& program_folder) {
  std::error_code error;
  // The folder is empty when argument 0 had no directory part; "." then stands for the current
  // directory.
  const fs::path base = program_folder.empty() ? fs::path(".") : program_folder;
  std::string relative = fs::relative(path, base, error).generic_string();
  std::replace(relative.begin(), relative.end(), '\\', '/');
  if (error || relative.empty() || relative.starts_with("..")) return path.filename().string();
  return relative;
}

}  // namespace

fs::path find_eboot(const fs::path& program_folder) {
  const fs::path candidates[] = {
      program_folder / "game" / "EBOOT.BIN",
      program_folder / "game" / "QXRV52804_EBOOT.BIN",
      program_folder / "EBOOT.BIN",
      program_folder / "QXRV52804_EBOOT.BIN",
  };
  for (const fs::path& candidate : candidates) {
    if (is_regular(candidate)) return candidate;
  }
  return {};
}

// The initialisers depend on member order: eboot_given_ must look at given_path before path_ moves
// from it, and find_eboot needs program_folder_ already set.
EbootChecker::EbootChecker(fs::path program_folder, std::string expected_digest,
                           fs::path given_path)
    : program_folder_(std::move(program_folder)),
      expected_digest_(std::move(expected_digest)),
      eboot_given_(!given_path.empty()),
      path_(eboot_given_ ? std::move(given_path) : find_eboot(program_folder_)) {}

EbootState EbootChecker::check_eboot(std::string& message) {
  // Searching again lets a file that was added since the last check be picked up.
  if (!eboot_given_) path_ = find_eboot(program_folder_);
  if (path_.empty() || !is_regular(path_)) {
    message.clear();
    return EbootState::missing;
  }
  const std::int64_t time = file_time(path_);
  if (!cache_filled_ || path_ != cached_path_ || time != cached_time_) {
    cached_path_ = path_;
    cached_time_ = time;
    cache_filled_ = true;
    cached_state_ = kelprun::file_sha256(path_) == expected_digest_ ? EbootState::ready
                                                                    : EbootState::wrong_file;
  }
  message = cached_state_ == EbootState::ready ? display_path(path_, program_folder_)
                                               : "not the decrypted 1.0 EBOOT";
  return cached_state_;
}

}  // namespace talvok
