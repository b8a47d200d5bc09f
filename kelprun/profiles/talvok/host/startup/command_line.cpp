/*
 * Splits the command line into the host's own options and the positional arguments that stay, and
 * derives the program folder from argument 0.
 */
#include "command_line.h"

namespace talvok {

const char* const kUsageText =
    "Usage: TalvokNative [decrypted EBOOT.BIN] [disc image (.iso)] [--iso <image>] [--setup-iso] "
    "[--determinism-check <replay> [--frames N] [--hash-log <file>] [--dump-frame F --dump-dir "
    "<dir>]] [--viewer --p1 <code> --p2 <code> --stage <n> ... --shot-out <prefix> (README)]\n"
    "With no EBOOT, game\\EBOOT.BIN beside the exe; with no image, iso_path= of "
    "talvok-settings.cfg or an .iso beside the exe or in game\\, or the setup screen.\n"
    "Exit codes: 0 the game ran and stopped normally, 1 the start failed, 2 bad command line, "
    "3 the run stopped on a guest error.\n";

bool is_iso_argument(const std::string& argument) {
  // The length test keeps substr in range and refuses a bare ".iso", which has no name before the
  // ending.
  if (argument.size() < 5) return false;
  const std::string ending = argument.substr(argument.size() - 4);
  return ending == ".iso" || ending == ".ISO";
}

std::filesystem::path program_folder(const std::string& argument0) {
  return std::filesystem::path(argument0).parent_path();
}

HostOptions take_host_options(std::vector<std::string> args) {
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Index 0 is the program name and is never read as an option. The ++i below consumes the image
    // path too, and a later --iso replaces an earlier one.
    if (i > 0 && args[i] == "--iso" && i + 1 < args.size()) {
      options.iso_path = args[++i];
    } else if (i > 0 && args[i] == "--setup-iso") {
      options.setup_forced = true;
    } else {
      options.args.push_back(std::move(args[i]));
    }
  }
  // Runs after the loop, so a single positional .iso also wins over the path given with --iso.
  if (options.args.size() == 2 && is_iso_argument(options.args[1])) {
    options.iso_path = options.args[1];
    options.args.pop_back();
  }
  return options;
}

}  // namespace talvok
