// The determinism check's command line, read before any other reader of the arguments.
#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "determinism_state.h"
#include "kelprun/env.h"
#include "talvok/determinism/determinism.h"

namespace talvok {
namespace {

constexpr std::array<std::string_view, 5> kOptions = {"--determinism-check", "--frames", "--hash-log",
                                                      "--dump-frame", "--dump-dir"};

// A decimal unsigned number, the whole text.
std::optional<u64> decimal(std::string_view text) {
  u64 value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes one option's value into the record; false for a number that is not one.
bool take(DeterminismState& s, std::string_view option, const char* value) {
  if (option == "--determinism-check") {
    s.check_mode = true;
    s.play_path = value;
  } else if (option == "--frames" || option == "--dump-frame") {
    const std::optional<u64> n = decimal(value);
    if (!n) return false;
    (option == "--frames" ? s.check_frames : s.dump_frame) = *n;
  } else if (option == "--hash-log") {
    kelprun::env_set("TALVOK_DEV_HASH_LOG", value);
  } else {
    s.dump_dir = std::filesystem::path(value);
  }
  return true;
}

std::string recorded_fast_boot(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  const InputReplayContents contents = parse_input_replay(in);
  const auto found = contents.header.find("fast_boot");
  return found == contents.header.end() ? std::string() : found->second;
}

// The switches of the rest of the start-up: the replay's input alone, no window, no devices,
// the software renderer at scale 1 and no dispatch cap. (The battle recorder's switches join
// them when the recorder reads them.)
void set_check_environment(const DeterminismState& s) {
  const std::string fast_boot = recorded_fast_boot(s.play_path) == "1" ? "1" : "";
  const std::array<std::pair<const char*, std::string>, 15> settings = {{
      {"TALVOK_DEV", "1"},
      {"TALVOK_DEV_INPUT_PLAY", s.play_path},
      {"TALVOK_DEV_INPUT_RECORD", ""},
      {"TALVOK_DEV_FASTBOOT", fast_boot},
      {"TALVOK_WINDOW", ""},
      {"TALVOK_KEYBOARD", "0"},
      {"TALVOK_CONTROLLER", "0"},
      {"TALVOK_INPUT_SCRIPT", ""},
      {"TALVOK_PAD_SCRIPT", ""},
      {"TALVOK_KEY_SCRIPT", ""},
      {"TALVOK_RENDER_SCALE", "1"},
      {"TALVOK_RENDERER", "software"},
      {"TALVOK_DEV_POKE", ""},
      {"TALVOK_SCREENSHOT_DIR", ""},
      {"TALVOK_MAX_DISPATCHES", "0xFFFFFFFFFFFFFFFF"},
  }};
  for (const auto& [name, value] : settings) kelprun::env_set(name, value);
}

}  // namespace

bool parse_determinism_check_options(int& argc, const char** argv) {
  DeterminismState& s = determinism_state();
  std::vector<const char*> kept;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (i == 0 || std::find(kOptions.begin(), kOptions.end(), argument) == kOptions.end()) {
      kept.push_back(argv[i]);
      continue;
    }
    if (i + 1 >= argc || !take(s, argument, argv[i + 1])) return false;
    ++i;
  }
  std::copy(kept.begin(), kept.end(), argv);
  argc = static_cast<int>(kept.size());
  if (!s.check_mode) return s.dump_frame == 0;  // a dump needs the check
  set_check_environment(s);
  return true;
}

bool determinism_check_mode() { return determinism_state().check_mode; }

}  // namespace talvok
