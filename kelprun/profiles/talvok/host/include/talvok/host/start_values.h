#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "kelprun/types.h"
#include "talvok/host/eboot_check.h"

namespace talvok {

// The folder of the program path exactly as passed in argument 0 (empty: the current folder).
std::filesystem::path program_folder_of(std::string_view argv0);

// TALVOK_SETTINGS_FILE when set and not empty, else talvok-settings.cfg beside the program;
// no settings file at all in the determinism check.
std::filesystem::path settings_file_path(const std::filesystem::path& program_folder, bool determinism_mode);

// TALVOK_MAX_DISPATCHES (C notation) when set and not empty; else unlimited with a window and
// 10,000,000 without one.
kelprun::u64 dispatch_cap(bool window_open);

// Why the start ends when the setup screen is needed but there is no window (exit 1).
std::string setup_without_window_message(EbootState eboot, kelprun::i32 disc_state);

// The message printed for it on the error stream, with why there is no window: TALVOK_WINDOW
// turned it off, or it could not be made (`window_error`, what the window system said).
std::string setup_without_window_line(const std::string& message, bool window_switched_off,
                                      const std::string& window_error);

struct StartBanner {
  std::string executable;
  std::string digest;
  kelprun::u32 entry = 0;
  kelprun::u32 image_end = 0;
  kelprun::u64 relocations = 0;
  kelprun::u64 invalid_relocations = 0;
  kelprun::u64 unsupported_relocations = 0;
  kelprun::u64 functions = 0;
  kelprun::u64 imports = 0;
  kelprun::u64 named_imports = 0;
  std::string memstick;
};

// The start-up banner, one item a line, labels padded to 12 characters.
std::string banner_text(const StartBanner& banner);

}  // namespace talvok
