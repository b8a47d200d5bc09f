/*
 * Locates the EBOOT and compares its SHA-256 with the expected one. The result is kept with the
 * path and write time, so repeated checks hash the file again only when one of these differs.
 */
#include "talvok/host/eboot_check.h"

#include <limits>
#include <system_error>

#include "kelprun/sha256.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

bool is_regular(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The lowest value stands for a time that could not be read, so the caller needs no separate error
// path.
kelprun::i64 last_write_time_or_min(const fs::path& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  if (error) return std::numeric_limits<kelprun::i64>::min();
  return static_cast<kelprun::i64>(time.time_since_epoch().count());
}

std::string display_path(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  const fs::path relative = fs::relative(path, folder.empty() ? fs::path(".") : folder, error);
  const std::string text = error ? std::string() : relative.generic_string();
  // A file outside the folder is shown by name alone: ../other/EBOOT.BIN becomes EBOOT.BIN. The
  // same happens when no relative path can be made.
  if (text.empty() || text.starts_with("..")) return path.filename().string();
  return text;
}

}  // namespace

fs::path find_eboot(const fs::path& program_folder) {
  // The first regular file wins, so the game folder goes before the program folder.
  for (const fs::path& candidate : {program_folder / "game" / "EBOOT.BIN", program_folder / "game" / "QXRV52804_EBOOT.BIN",
                                   program_folder / "EBOOT.BIN", program_folder / "QXRV52804_EBOOT.BIN"}) {
    if (is_regular(candidate)) return candidate;
  }
  return {};
}

// given_ tests path_ because given has been moved from by then; this needs path_ declared before
// given_.
EbootCheck::EbootCheck(fs::path program_folder, fs::path given, std::string expected_digest)
    : folder_(std::move(program_folder)), path_(std::move(given)), given_(!path_.empty()),
      expected_(std::move(expected_digest)) {}

EbootState EbootCheck::check(std::string& message) {
  // Without a given path the search runs at each check, so a file put in place while the program
  // runs is found. A given path is never replaced.
  if (!given_) path_ = find_eboot(folder_);
  message.clear();
  if (path_.empty() || !is_regular(path_)) return EbootState::kMissing;
  const kelprun::i64 time = last_write_time_or_min(path_);
  if (path_ != cached_path_ || time != cached_time_) {
    // Hashed first: a file that cannot be read leaves nothing cached and is hashed again.
    const EbootState state = kelprun::file_sha256(path_) == expected_ ? EbootState::kReady : EbootState::kWrongFile;
    cached_path_ = path_;
    cached_time_ = time;
    cached_state_ = state;
  }
  message = cached_state_ == EbootState::kReady ? display_path(path_, folder_) : "not the decrypted 1.0 EBOOT";
  return cached_state_;
}

}  // namespace talvok
