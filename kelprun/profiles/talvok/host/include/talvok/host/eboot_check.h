#pragma once
#include <filesystem>
#include <string>

#include "kelprun/types.h"

namespace talvok {

enum class EbootState {
  kMissing = 0,    // no file
  kReady = 1,      // the executable the recompiled code was made from
  kWrongFile = 2,  // a file with any other digest
};

// The first regular file of game/EBOOT.BIN, game/QXRV52804_EBOOT.BIN, EBOOT.BIN and
// QXRV52804_EBOOT.BIN beside the program; empty when there is none.
std::filesystem::path find_eboot(const std::filesystem::path& program_folder);

// Checks the executable by its SHA-256, hashing a file again only when its path or its
// last-write time changed. Without a given path the folders are searched at every check, so a
// file copied into the game folder is seen.
class EbootCheck {
 public:
  EbootCheck(std::filesystem::path program_folder, std::filesystem::path given, std::string expected_digest);

  // Fills `message` with the executable's path relative to the program folder when it is
  // ready, "not the decrypted 1.0 EBOOT" when it is the wrong file, nothing when it is missing.
  // A file that exists but cannot be read throws kelprun::Error.
  EbootState check(std::string& message);

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
  bool given_;
  std::string expected_;
  std::filesystem::path cached_path_;
  kelprun::i64 cached_time_ = 0;
  EbootState cached_state_ = EbootState::kMissing;
};

}  // namespace talvok
