#pragma once
#include <filesystem>
#include <string>

#include "kelprun/types.h"

namespace talvok {

inline constexpr const char* kGameDiscId = "QXRV-52804";
inline constexpr const char* kPreferredAppVersion = "1.01";

// What one image file turned out to be.
struct DiscCheck {
  enum State : kelprun::i32 {
    kNothing = 0,       // no path, or no such file
    kPreferred = 1,     // the game's disc in version 1.01
    kOtherVersion = 2,  // the game's disc in another version
    kUnusable = 3,      // a file that is not a usable disc of the game
  };
  kelprun::i32 state = kNothing;
  std::filesystem::path path;
  std::string disc_id;
  std::string app_version;  // only for the game's disc; "1.00" when the disc gives none
  std::string message;      // the reason for states 0 and 3
  kelprun::i64 size = 0;    // -1 when the file system cannot tell
};

// Identifies an image by its ISO 9660 volume, UMD_DATA.BIN and PSP_GAME/PARAM.SFO. Never throws.
DiscCheck check_disc_image(const std::filesystem::path& path);

}  // namespace talvok
