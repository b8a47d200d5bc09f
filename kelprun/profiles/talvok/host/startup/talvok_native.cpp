/*
 * Runs the program from command line to exit code. run_talvok_native turns arguments and
 * environment into a StartPaths, and start_and_run completes it with a disc image, checks both
 * files, loads the executable into guest memory, boots the kernel and enters the dispatch loop.
 * When the loop returns, shutdown_report prints the statistics and picks the exit code from the
 * runtime's stop text. Failures during the start are thrown as exceptions and become
 * kExitStartFailed in run_talvok_native.
 */
#include "talvok_native.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>

#include "command_line.h"
#include "console_log.h"
#include "eboot_check.h"
#include "exit_codes.h"
#include "generated_code.h"
#include "kelprun/dispatch.h"
#include "kelprun/env.h"
#include "kelprun/format.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "talvok/disc/disc_check.h"
#include "talvok/disc/disc_search.h"
#include "talvok/disc/iso_path_setting.h"
#include "talvok/kernel/boot.h"
#include "talvok/kernel/kernel_report.h"

namespace talvok {
namespace fs = std::filesystem;
using kelprun::format_hex32;
using kelprun::u32;
using kelprun::u64;

namespace {

constexpr u32 kLoadBase = 0x08804000;
constexpr u32 kGuestRam = 0x2000000;
constexpr u64 kHeadlessDispatchCap = 10'000'000;
constexpr const char* kBootArgument = "disc0:/PSP_GAME/SYSDIR/EBOOT.BIN";

// An unset variable and one set to nothing both give an empty string, which the callers treat as
// no setting.
std::string env_text(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Another version of the disc is accepted as well as the preferred one; the remaining states are
// refused.
bool usable_disc(const DiscCheck& check) {
  return check.state == DiscCheck::kPreferred || check.state == DiscCheck::kOtherVersion;
}

// The window is not part of this build: TALVOK_WINDOW asks for one that cannot be made.
bool host_window_open() { return false; }

// Names one reason only, the disc before the executable. The --setup-iso text therefore appears
// only when both files are usable.
std::string setup_needed_message(EbootState eboot, const DiscCheck& disc, bool setup_forced) {
  if (!usable_disc(disc)) {
    return "No disc image (.iso) of QXRV-52804 was found: pass it as the second argument, set "
           "iso_path= in talvok-settings.cfg, or put it in game\\.";
  }
  if (eboot != EbootState::ready) {
    return "No decrypted EBOOT.BIN was found in game\\ (see game\\README.txt).";
  }
  return setup_forced ? "The setup screen was asked for with --setup-iso."
                      : "The setup screen was asked for.";
}

u64 dispatch_cap() {
  const std::string text = env_text("TALVOK_MAX_DISPATCHES");
  if (!text.empty()) {
    // Text that does not parse as a number is passed over silently and the default below applies.
    if (const auto value = kelprun::parse_c_unsigned(text)) return *value;
  }
  // With host_window_open returning false, the default is the cap of 10,000,000 dispatches.
  return host_window_open() ? std::numeric_limits<u64>::max() : kHeadlessDispatchCap;
}

u64 histogram_limit() {
  const std::string text = env_text("TALVOK_HLE_HISTOGRAM_LIMIT");
  if (!text.empty()) {
    if (const auto value = kelprun::parse_c_unsigned(text)) return *value;
  }
  return 25;
}

void print_banner(const fs::path& eboot, const std::string& digest, u32 entry, u32 image_end,
                  const kelprun::RelocationStats& relocs, u64 functions, std::size_t imports,
                  std::size_t named, const fs::path& memstick) {
  std::cout << "TalvokNative PSP bootstrap\n"
            << "Executable: " << eboot.string() << "\n"
            << "SHA-256:    " << digest << "\n"
            << "Entry:      " << format_hex32(entry) << "\n"
            << "Image end:  " << format_hex32(image_end) << "\n"
            << "Relocs:     " << relocs.total << " (invalid " << relocs.invalid
            << ", unsupported " << relocs.unsupported << ")\n"
            << "Functions:  " << functions << "\n"
            << "Imports:    " << imports << " (" << named << " named)\n"
            << "Memstick:   " << memstick.string() << "\n";
}

// The loop leaves its reason in error_text even for a normal stop, so that text, not its mere
// presence, decides between the two exit codes.
int shutdown_report(kelprun::Runtime& runtime) {
  std::cout << "Runtime stopped: " << runtime.error_text() << "\n"
            << "Stop PC:    " << format_hex32(runtime.context.pc())
            << "  ra=" << format_hex32(runtime.context.words[kelprun::AllegrexContext::kRa])
            << "\n";
  std::cout.flush();
  print_kernel_statistics();
  print_module_statistics();
  std::fflush(stdout);
  kelprun::print_hle_histogram(runtime, histogram_limit());
  return is_normal_stop(runtime.error_text()) ? kExitNormal : kExitGuestError;
}

// image_given means the path came from the command line or TALVOK_ISO, and image_found that the
// folder search produced it. The two are never both true, and only a found image is written back
// to the settings.
struct StartPaths {
  fs::path program_folder;
  fs::path settings;
  fs::path eboot_given;
  fs::path image;
  bool image_given = false;
  bool image_found = false;
  bool setup_forced = false;
};

// Chooses the disc image: given, iso_path= of the settings file, or the folder search.
void choose_disc_image(StartPaths& paths) {
  // A given image is kept without a check, so a bad one is not silently replaced by another.
  if (paths.image_given) return;
  const fs::path from_settings = load_iso_path(paths.settings, paths.program_folder);
  const DiscCheck check = check_disc_image(from_settings);
  if (usable_disc(check)) {
    paths.image = from_settings;
    return;
  }
  // An empty setting is the ordinary first start and gets no message; only a path that was set but
  // cannot be used is reported.
  if (!from_settings.empty()) {
    std::cout << "[setup] iso_path= in " << paths.settings.string()
              << " is not a usable image: " << check.message << "\n";
  }
  const fs::path found = find_disc_image(paths.program_folder);
  if (!found.empty()) {
    paths.image = found;
    paths.image_found = true;
    std::cout << "[setup] found the disc image " << found.filename().string() << "\n";
  }
}

// Expects the settings path and the given paths to be filled in already. Returns an exit code, or
// throws when the executable is not the expected one or has no module info.
int start_and_run(const StartPaths& start, bool alone) {
  StartPaths paths = start;
  choose_disc_image(paths);
  EbootChecker eboot(paths.program_folder, std::string(kExpectedExecutableSha256),
                     paths.eboot_given);
  std::string eboot_message;
  const EbootState eboot_state = eboot.check_eboot(eboot_message);
  const DiscCheck disc = check_disc_image(paths.image);

  // Setup is asked for only where the user named nothing. A wrong EBOOT given as an argument does
  // not set this and instead fails at the digest comparison further down; a given image that is
  // unusable does not stop the start here either.
  const bool setup_needed = paths.setup_forced || (!paths.image_given && !usable_disc(disc)) ||
                            (paths.eboot_given.empty() && eboot_state != EbootState::ready);
  // Only an unset variable is filled in, so a value the user chose, "0" included, stays as it is.
  if ((alone || setup_needed) && std::getenv("TALVOK_WINDOW") == nullptr) {
    setenv("TALVOK_WINDOW", "1", 1);
  }

  kelprun::Runtime runtime(kGuestRam);

  // A needed setup ends the start here, before the settings are written or anything is loaded.
  // That holds for --setup-iso even when both files are fine.
  if (setup_needed && !host_window_open()) {
    std::cerr << "TalvokNative error: "
              << setup_needed_message(eboot_state, disc, paths.setup_forced)
              << " The setup screen needs the window (TALVOK_WINDOW=0 is set)." << std::endl;
    return kExitStartFailed;
  }

  // The order of the conditions matters: save_iso_path runs only for an image the search found,
  // and the message appears only if saving worked.
  if (paths.image_found && save_iso_path(paths.settings, paths.image, paths.program_folder)) {
    std::cout << "[setup] remembered iso_path="
              << relative_path_for_settings(paths.image, paths.program_folder) << " in "
              << paths.settings.string() << "\n";
  }
  const fs::path eboot_path = eboot.path();
  if (eboot_path.empty()) {
    throw kelprun::Error("No decrypted EBOOT.BIN in the game folder (see game\\README.txt)");
  }
  if (!paths.image.empty()) std::cout << "Disc image: " << paths.image.string() << "\n";

  // Hashes the file itself instead of relying on eboot_state, because a given EBOOT gets this far
  // whatever its state. The digest is also needed for the banner.
  const std::string digest = kelprun::file_sha256(eboot_path);
  if (digest.size() != 64 || digest != kExpectedExecutableSha256) {
    throw kelprun::Error("Executable SHA-256 does not match the Talvok profile. Expected " +
                         std::string(kExpectedExecutableSha256) + ", got " + digest);
  }

  const kelprun::PspExecutable executable = kelprun::read_psp_executable(eboot_path);
  if (!paths.image.empty()) runtime.set_disc_image_path(paths.image);
  // Segments must be in guest memory before the module info and import stubs are read, since both
  // lookups below work on runtime.memory.
  const kelprun::RelocationStats relocs =
      kelprun::load_psp_segments(executable, runtime.memory, kLoadBase);
  const u32 image_end = kelprun::checked_psp_image_end(executable, kLoadBase);

  register_generated_code(runtime);

  const fs::path names = paths.program_folder / "talvok_qxrv52804_nids.csv";
  // The name table is optional. Without it the start goes on, and it has to be loaded before the
  // loop that counts named imports.
  if (fs::exists(names)) runtime.nid_names.load_nid_csv(names);

  const kelprun::ModuleInfo info = kelprun::find_module_info(executable, runtime.memory, kLoadBase);
  if (!info.found) throw kelprun::Error("PSP module info not found");
  const auto stubs = kelprun::read_import_stubs(runtime.memory, info);
  std::size_t named = 0;
  for (const auto& stub : stubs) {
    if (runtime.nid_names.nid_name(stub.module, stub.nid)) ++named;
  }
  const u32 entry = executable.entry_address(kLoadBase);

  // The kernel is set up with the end of the image, the module's gp and the entry address, so this
  // has to follow the loading and precede run_loop.
  boot_kernel(runtime, image_end, info.gp, entry, kBootArgument);

  const std::string memstick_text = env_text("TALVOK_MEMSTICK_DIR");
  const fs::path memstick =
      memstick_text.empty() ? paths.program_folder / "memstick" : fs::path(memstick_text);

  print_banner(eboot_path, digest, entry, image_end, relocs, runtime.function_count(),
               stubs.size(), named, memstick);
  const u64 cap = dispatch_cap();
  std::cout << "Dispatch cap: " << cap << "\n";
  // Pushes the banner out now, so that it does not sit in a buffer while the game runs.
  std::cout.flush();

  kelprun::run_loop(runtime, entry, cap);
  return shutdown_report(runtime);
}

}  // namespace

int run_talvok_native(std::vector<std::string> args) {
  StartPaths paths;
  // Without a directory in argument 0 the folder is empty, and the paths built from it are
  // relative to the current directory.
  paths.program_folder = program_folder(args.empty() ? std::string() : args[0]);
  // Has to be worked out before args is moved from. "prog" and "prog d.iso" count as alone, "prog
  // --setup-iso" does not.
  const bool alone = args.size() == 1 || (args.size() == 2 && is_iso_argument(args[1]));
  // Comes before anything is printed, so usage and start errors land in the log too.
  if (alone) log_to_file_if_alone(paths.program_folder);
  try {
    HostOptions options = take_host_options(std::move(args));
    // At most the program name, an EBOOT and an image may remain. A trailing --iso without a path
    // counts as one of them.
    if (options.args.size() > 3) {
      std::cerr << kUsageText;
      return kExitUsage;
    }
    paths.setup_forced = options.setup_forced;
    const std::string settings_env = env_text("TALVOK_SETTINGS_FILE");
    paths.settings = settings_env.empty() ? paths.program_folder / "talvok-settings.cfg"
                                          : fs::path(settings_env);
    if (options.args.size() >= 2) paths.eboot_given = options.args[1];
    paths.image = options.iso_path;
    // The image is taken from --iso first, then the second positional argument, then TALVOK_ISO;
    // each step runs only while the path is still empty.
    if (paths.image.empty() && options.args.size() == 3) paths.image = options.args[2];
    if (paths.image.empty()) paths.image = env_text("TALVOK_ISO");
    // Set after the environment was read, so an image from TALVOK_ISO also keeps the settings file
    // and the folder search out of play.
    paths.image_given = !paths.image.empty();
    return start_and_run(paths, alone);
  } catch (const std::exception& error) {
    // Flushing first puts the output so far ahead of the error text when both go to the same
    // place.
    std::cout.flush();
    std::cerr << "TalvokNative error: " << error.what() << std::endl;
    std::fflush(nullptr);
    return kExitStartFailed;
  }
}

}  // namespace talvok
