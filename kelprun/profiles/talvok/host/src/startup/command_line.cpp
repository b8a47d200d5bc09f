/*
 * Splits the command line into the image and setup options handled here and the remaining words,
 * which stay in args in their order, program name first.
 */
#include "talvok/host/command_line.h"

namespace talvok {

const char* const kUsageText =
    "Usage: TalvokNative [decrypted EBOOT.BIN] [disc image (.iso)] [--iso <image>] [--setup-iso] "
    "[--determinism-check <replay> [--frames N] [--hash-log <file>] [--dump-frame F --dump-dir <dir>]] "
    "[--viewer --p1 <code> --p2 <code> --stage <n> ... --shot-out <prefix> (README)]\n"
    "With no EBOOT, game/EBOOT.BIN beside the exe; with no image, iso_path= of talvok-settings.cfg or an .iso "
    "beside the exe or in game/, or the setup screen.\n"
    "Exit codes: 0 the game ended or was closed, 1 it could not start, 2 bad command line, "
    "3 the run stopped on a guest error.\n";

bool is_iso_argument(std::string_view argument) {
  // Five characters means at least one before the ending; mixed case such as .Iso does not match.
  return argument.size() >= 5 && (argument.ends_with(".iso") || argument.ends_with(".ISO"));
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  line.alone = argc == 1 || (argc == 2 && is_iso_argument(argv[1]));
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A final --iso without a value falls through to args.
    if (arg == "--iso" && i + 1 < argc) {
      line.iso = argv[++i];
    } else if (arg == "--setup-iso") {
      line.setup_forced = true;
    } else {
      line.args.emplace_back(arg);
    }
  }
  // Program name plus one image: the image moves to iso, replacing any --iso value, so it is not
  // taken for the EBOOT.
  if (line.args.size() == 2 && is_iso_argument(line.args[1])) {
    line.iso = line.args[1];
    line.args.pop_back();
  }
  line.usage_error = line.args.size() > 3;
  return line;
}

}  // namespace talvok
