/*
 * Works out the paths, limit and messages used at start from the arguments, the environment and
 * the state passed in.
 */
#include "talvok/host/start_values.h"

#include <cstdlib>
#include <limits>

#include "kelprun/env.h"
#include "kelprun/format.h"

namespace talvok {
namespace {

// Pads to 12 columns so the banner's values line up. The longest label, "Executable:", has 11
// characters; one above 12 would be cut.
std::string label(const char* text) {
  std::string padded = text;
  padded.resize(12, ' ');
  return padded;
}

}  // namespace

// "build/TalvokNative" gives "build"; a bare name gives an empty path, which makes the paths built
// from it relative to the current folder.
std::filesystem::path program_folder_of(std::string_view argv0) { return std::filesystem::path(argv0).parent_path(); }

std::filesystem::path settings_file_path(const std::filesystem::path& program_folder, bool determinism_mode) {
  // The empty path stands for no settings file. It comes before the environment test, so
  // TALVOK_SETTINGS_FILE has no effect in determinism mode.
  if (determinism_mode) return {};
  if (const std::string_view env = kelprun::env_text("TALVOK_SETTINGS_FILE"); !env.empty()) return env;
  return program_folder / "talvok-settings.cfg";
}

kelprun::u64 dispatch_cap(bool window_open) {
  // The variable wins with or without a window. Otherwise a run with a window has practically no
  // limit, and one without ends after ten million dispatches.
  if (const auto cap = kelprun::env_unsigned("TALVOK_MAX_DISPATCHES")) return *cap;
  return window_open ? std::numeric_limits<kelprun::u64>::max() : 10000000;
}

std::string setup_without_window_message(EbootState eboot, kelprun::i32 disc_state) {
  const bool disc_usable = disc_state == 1 || disc_state == 2;
  // The disc is tested first, so when both inputs are lacking the message names the disc image.
  if (!disc_usable) {
    return "No disc image (.iso) of QXRV-52804 was found: pass it as the second argument, set iso_path= in "
           "talvok-settings.cfg, or put it in game/.";
  }
  if (eboot != EbootState::kReady) return "No decrypted EBOOT.BIN was found in game/ (see game/README.txt).";
  // Both inputs are fine: the screen was asked for (--setup-iso, or Shift held at start).
  return "The disc setup screen was asked for, and the executable and the disc image are both fine.";
}

std::string setup_without_window_line(const std::string& message, bool window_switched_off,
                                      const std::string& window_error) {
  // The switch is reported before any error text, and an empty error gives the short form without
  // a trailing colon.
  const std::string why = window_switched_off ? "TALVOK_WINDOW=0 is set"
                          : window_error.empty() ? "it could not be made"
                                                 : "it could not be made: " + window_error;
  return "TalvokNative error: " + message + " The setup screen needs the window (" + why + ").\n";
}

// Each line ends in a line break, so the caller can print the text as it is.
std::string banner_text(const StartBanner& b) {
  std::string out = "TalvokNative PSP bootstrap\n";
  out += label("Executable:") + b.executable + "\n";
  out += label("SHA-256:") + b.digest + "\n";
  out += label("Entry:") + kelprun::format_hex32(b.entry) + "\n";
  out += label("Image end:") + kelprun::format_hex32(b.image_end) + "\n";
  out += label("Relocs:") + std::to_string(b.relocations) + " (invalid " + std::to_string(b.invalid_relocations) +
         ", unsupported " + std::to_string(b.unsupported_relocations) + ")\n";
  out += label("Functions:") + std::to_string(b.functions) + "\n";
  out += label("Imports:") + std::to_string(b.imports) + " (" + std::to_string(b.named_imports) + " named)\n";
  out += label("Memstick:") + b.memstick + "\n";
  return out;
}

}  // namespace talvok
