/*
 * Reads the viewer's options from the program's arguments into the shared CommandLineScene and
 * prepares the run from them. parse_viewer_options walks the arguments, hands each option to the
 * actor or valued handler, and takes the options it knows out of the list. When a viewer option
 * was given and nothing failed, it checks the combination, decides between a window and a headless
 * shot, sets the environment and writes a settings file of its own. Errors collect in an
 * OptionWalk, so one run can report several.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>

#include "director/cue_text.h"
#include "kelprun/env.h"
#include "kelprun/saturating_numbers.h"
#include "setup/number_words.h"
#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_setup.h"

namespace talvok {

namespace fs = std::filesystem;

// A file that cannot be opened gives the same empty string as an empty one. Binary mode keeps
// carriage returns, which director_settings_text strips.
std::string read_text_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Accepts min to max numbers separated by commas, and an empty piece fails. The array needs room
// for max values. Numbers read before a bad piece have already been written, and places beyond the
// last piece keep what the caller put there, which is how optional values get their defaults.
bool parse_number_list(std::string_view text, float* numbers, int min, int max) {
  int read = 0;
  std::size_t start = 0;
  while (read < max) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    const std::optional<float> value = as_finite_float(finite_number(piece));
    if (!value) return false;
    numbers[read++] = *value;
    if (comma == std::string_view::npos) return read >= min;
    start = comma + 1;
  }
  return false;  // more than `max` pieces, or a trailing comma after the last
}

void add_director_cue(int& counter, double time, const std::string& name, std::vector<std::string> args) {
  // The counter is raised before use, so cues added through the same counter carry rising numbers
  // in the order they were added.
  director_state().cues.push_back({time, name, std::move(args), ++counter});
}

namespace {

using kelprun::i32;
using kelprun::u32;

constexpr float kPi = 3.1415927f;

// The walk's own record: the scene being filled and whether anything went wrong.
struct OptionWalk {
  CommandLineScene& scene;
  int render_scale = 4;
  bool failed = false;
  // Set by --viewer, --hudless and the options that take a value, but not by --window or
  // --keep-open, which alone do not start a scene.
  bool asked = false;

  // Reporting does not stop the walk; the failed flag is looked at after the arguments have been
  // read.
  void report(const std::string& message) {
    std::cerr << "--viewer: " << message << std::endl;
    failed = true;
  }
};

// "--pN" with N 1 to 4 and one of the actor suffixes: the actor (0-3) and the suffix.
bool actor_option(std::string_view argument, int& actor, std::string_view& suffix) {
  if (argument.size() < 4 || argument.substr(0, 3) != "--p" || argument[3] < '1' || argument[3] > '4') return false;
  suffix = argument.substr(4);
  static constexpr std::string_view kSuffixes[] = {"", "-anim", "-frame", "-pos", "-yaw", "-pose", "-color"};
  if (std::find(std::begin(kSuffixes), std::end(kSuffixes), suffix) == std::end(kSuffixes)) return false;
  actor = argument[3] - '1';
  return true;
}

void apply_actor_option(OptionWalk& walk, const std::string& option, int actor, std::string_view suffix,
                        const std::string& value) {
  CommandLineScene& scene = walk.scene;
  if (suffix.empty()) {
    scene.codes[actor] = lower_cased(value);
  } else if (suffix == "-anim") {
    scene.moves[actor] = value;
  } else if (suffix == "-frame") {
    scene.start_frames[actor] = std::max(0, kelprun::read_decimal(value));
  } else if (suffix == "-pose") {
    // Split at the last '@', so a move name may contain one itself: "idle@12" gives move "idle"
    // from frame 12. Without an '@' the whole value is the name and the start frame goes back to
    // 0.
    const std::size_t at = value.rfind('@');
    scene.moves[actor] = value.substr(0, at);
    scene.start_frames[actor] =
        at == std::string::npos ? 0 : std::max(0, kelprun::read_decimal(std::string_view(value).substr(at + 1)));
  } else if (suffix == "-pos") {
    std::array<float, 4> numbers{};
    if (!parse_number_list(value, numbers.data(), 3, 4)) {
      walk.report(option + " wants x,y,z[,degrees]");
      return;
    }
    // Two commas mean the degrees were left out, so the first and third actors get 90 and the
    // second and fourth 270. Counting commas instead of testing for 0 keeps a typed 0 as it is.
    if (std::count(value.begin(), value.end(), ',') == 2) {
      numbers[3] = actor % 2 == 0 ? 90.0f : 270.0f;
    }
    scene.places[actor] = numbers;
    scene.placed[actor] = true;
  } else if (suffix == "-yaw") {
    // Text after the number is ignored and a value without a number reads as 0, so the error
    // appears for one that is not finite or too large for a float.
    const std::optional<float> degrees = as_finite_float(leading_finite_number(value));
    if (!degrees) {
      walk.report(option + " wants degrees");
      return;
    }
    scene.yaw_given[actor] = true;
    scene.yaws[actor] = *degrees;
  } else if (suffix == "-color") {
    const int colour = kelprun::read_decimal(value);
    if (colour < 1 || colour > 4) {
      walk.report(option + " wants 1 to 4");
      return;
    }
    // Colours are typed as 1 to 4 and stored as 0 to 3.
    scene.colours[actor] = static_cast<u32>(colour - 1);
  }
}

void apply_camera(OptionWalk& walk, const std::string& value) {
  std::array<float, 6> n{};
  if (!parse_number_list(value, n.data(), 5, 6)) {
    walk.report("--cam wants x,y,z,yaw,pitch[,fov]");
    return;
  }
  const float yaw = n[3] * kPi / 180.0f;
  const float pitch = n[4] * kPi / 180.0f;
  CommandLineScene& scene = walk.scene;
  // Stores the eye and then a target 4 units away, the same layout --cam-look fills directly. Yaw
  // 0 and pitch 0 look along -z, yaw 90 along +x, and a positive pitch raises the target's y.
  scene.camera = {n[0],
                  n[1],
                  n[2],
                  n[0] + 4.0f * std::sin(yaw) * std::cos(pitch),
                  n[1] + 4.0f * std::sin(pitch),
                  n[2] - 4.0f * std::cos(yaw) * std::cos(pitch)};
  scene.camera_given = true;
  // An omitted sixth number stays 0, which leaves the field of view unchanged.
  if (n[5] > 0) scene.fov = n[5];
}

void apply_shot_size(OptionWalk& walk, const std::string& value) {
  // Lower-cased so that "1920X1080" splits like "1920x1080".
  const std::string text = lower_cased(value);
  const std::size_t x = text.find('x');
  if (x == std::string::npos) {
    walk.report("--shot-size wants WxH");
    return;
  }
  walk.scene.shot_width = std::clamp(kelprun::read_decimal(std::string_view(text).substr(0, x)), 16, 8192);
  walk.scene.shot_height = std::clamp(kelprun::read_decimal(std::string_view(text).substr(x + 1)), 16, 8192);
}

// The other valued options; false when `option` is none of them.
bool apply_valued_option(OptionWalk& walk, const std::string& option, const std::string& value) {
  CommandLineScene& scene = walk.scene;
  if (option == "--stage") {
    // Saturated at the i32 maximum, so the cast cannot overflow. A value that does not start with
    // a digit gives stage 0.
    scene.stage = static_cast<i32>(leading_digits(value, std::numeric_limits<i32>::max()));
  } else if (option == "--cam") {
    apply_camera(walk, value);
  } else if (option == "--cam-look") {
    std::array<float, 6> n{};
    if (!parse_number_list(value, n.data(), 6, 6)) {
      walk.report("--cam-look wants ex,ey,ez,tx,ty,tz");
    } else {
      scene.camera = n;
      scene.camera_given = true;
    }
  } else if (option == "--fov") {
    const std::optional<float> degrees = as_finite_float(leading_finite_number(value));
    if (!degrees) {
      walk.report("--fov wants degrees");
    } else {
      scene.fov = *degrees;
    }
  } else if (option == "--shot-out") {
    scene.shot_prefix = fs::path(value);
  } else if (option == "--shot-size") {
    apply_shot_size(walk, value);
  } else if (option == "--depth-range") {
    scene.depth_range_scene = lower_cased(value) == "scene";
  } else if (option == "--scale") {
    walk.render_scale = std::clamp(kelprun::read_decimal(value), 1, 8);
  } else if (option == "--lead") {
    scene.lead_frames = std::clamp(kelprun::read_decimal(value), 4, 600);
  } else if (option == "--intro") {
    scene.intro_frames = std::clamp(kelprun::read_decimal(value), 0, 3000);
  } else {
    return false;
  }
  return true;
}

// Runs after the whole walk, so options that depend on each other may come in any order.
void run_checks(OptionWalk& walk) {
  const CommandLineScene& scene = walk.scene;
  for (int n = 0; n < 4; ++n) {
    // A start frame of 0 looks the same as none given, so it passes without a move.
    if (scene.start_frames[n] != 0 && scene.moves[n].empty()) {
      walk.report("--p" + std::to_string(n + 1) + "-frame needs --p" + std::to_string(n + 1) + "-anim");
    }
  }
  for (int n = 0; n < 4; ++n) {
    if (scene.yaw_given[n] && !scene.placed[n]) {
      walk.report("--p" + std::to_string(n + 1) + "-yaw needs --p" + std::to_string(n + 1) + "-pos");
    }
  }
  // Fails when exactly one of the two codes is given.
  if (scene.codes[2].empty() != scene.codes[3].empty()) walk.report("--p3 and --p4 go together (a four-actor battle)");
  if (!scene.codes[2].empty() && (scene.codes[0].empty() || scene.codes[1].empty())) {
    walk.report("--p3 and --p4 need --p1 and --p2");
  }
}

void log_scene(const CommandLineScene& scene, int render_scale) {
  std::ostringstream line;
  line << "[viewer] director from the command line: "
       << (scene.codes[0].empty() ? default_character_code() : scene.codes[0]) << " and "
       << (scene.codes[1].empty() ? std::string("the same") : scene.codes[1]);
  if (!scene.codes[2].empty()) {
    line << ", " << scene.codes[2] << " and " << scene.codes[3] << " (four actors, a battle royale)";
  }
  line << ", stage " << scene.stage << ", scale " << render_scale << (scene.window ? ", in a window" : ", no window");
  if (!scene.shot_prefix.empty()) line << ", shot " << scene.shot_prefix.string();
  std::cout << line.str() << "\n";
}

}  // namespace

// Copies the source settings line by line, replaces the value of each forced key where it stands,
// and appends the forced keys that were absent. From "frame_rate=60" and "volume=5" come
// "frame_rate=30" and "volume=5", followed by the other five forced lines. An empty source gives
// just the six forced lines.
std::string director_settings_text(std::string_view source, int render_scale) {
  struct Forced {
    std::string_view key;
    std::string value;
    bool written = false;
  };
  // In ascending byte order of the keys: the order of the appended lines.
  std::array<Forced, 6> forced{{{"frame_meter", "0"},
                                {"frame_rate", "30"},
                                {"fullscreen", "0"},
                                {"render_scale", std::to_string(render_scale)},
                                {"renderer", "vulkan"},
                                {"skip_intro", "1"}}};
  std::string out;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    bool replaced = false;
    if (equals != std::string_view::npos && equals > 0) {
      for (Forced& key : forced) {
        // The key must match everything before the '=' exactly, so a line with a space before the
        // sign is copied as it is and the forced line is added at the end. A key that occurs twice
        // is replaced both times.
        if (key.key != line.substr(0, equals)) continue;
        out.append(key.key).append("=").append(key.value).append("\n");
        key.written = replaced = true;
      }
    }
    if (!replaced) out.append(line).append("\n");
    start = end + 1;
  }
  for (const Forced& key : forced) {
    if (!key.written) out.append(key.key).append("=").append(key.value).append("\n");
  }
  return out;
}

// Returns false when an option was wrong, and true when all went well or no viewer option was
// given. In either case count and arguments are rewritten to hold just the arguments not taken
// here.
bool parse_viewer_options(int& count, const char** arguments) {
  CommandLineScene& scene = command_line_scene();
  OptionWalk walk{scene};
  static constexpr std::string_view kValued[] = {"--stage", "--cam",       "--cam-look", "--fov",  "--shot-out",
                                                 "--shot-size", "--depth-range", "--scale", "--lead", "--intro"};
  // Holds the original pointers in their order. There can be no more of them than arguments, so
  // copying them back over the start of the array fits.
  std::vector<const char*> kept;
  for (int i = 0; i < count; ++i) {
    const std::string argument = arguments[i];
    if (argument == "--viewer" || argument == "--hudless") {
      if (argument == "--hudless") scene.hudless = true;
      walk.asked = true;
      continue;
    }
    if (argument == "--window" || argument == "--keep-open") {
      scene.window = true;
      if (argument == "--keep-open") scene.quit_after_shot = false;
      continue;
    }
    int actor = 0;
    std::string_view suffix;
    const bool is_actor = actor_option(argument, actor, suffix);
    const bool is_valued = std::find(std::begin(kValued), std::end(kValued), argument) != std::end(kValued);
    if (!is_actor && !is_valued) {
      kept.push_back(arguments[i]);
      continue;
    }
    if (i + 1 >= count) {
      walk.report(argument + " needs a value");
      break;
    }
    const std::string value = arguments[++i];
    walk.asked = true;
    if (is_actor) {
      apply_actor_option(walk, argument, actor, suffix, value);
    } else {
      // The result can be ignored because kValued lists the same names the function handles. A new
      // option has to be added in both places, or it is either kept as unknown or loses its value
      // without a message.
      apply_valued_option(walk, argument, value);
    }
  }
  std::copy(kept.begin(), kept.end(), arguments);
  count = static_cast<int>(kept.size());
  // Without a viewer option the call ends here, before any environment variable or settings file
  // is touched.
  if (!walk.asked || walk.failed) return !walk.failed;

  scene.present = true;
  run_checks(walk);
  if (walk.failed) return false;
  // A shot without a window ends the run once it is taken. --keep-open turns the window on as
  // well, so it does not reach this. Without a shot there would be nothing to see headless, so the
  // next line turns the window on.
  if (!scene.shot_prefix.empty() && !scene.window) scene.quit_after_shot = true;
  if (scene.shot_prefix.empty()) scene.window = true;

  kelprun::env_set("TALVOK_VIEWER", "1");
  // "0" rather than unset: the start-up gives an unset TALVOK_WINDOW a window when the program
  // runs alone, and a shot run must stay headless.
  kelprun::env_set("TALVOK_WINDOW", scene.window ? "1" : "0");
  if (!scene.window) {
    kelprun::env_set("TALVOK_KEYBOARD", "0");
    kelprun::env_set("TALVOK_CONTROLLER", "0");
    kelprun::env_set("TALVOK_RENDER_FRAMES", "1:999999999");
  }
  // The settings files are looked for beside the program. If its path has no folder part, the
  // names are relative to the working directory.
  const fs::path program_folder = fs::path(count > 0 ? arguments[0] : "").parent_path();
  const fs::path launcher_copy = program_folder / "viewer-settings.cfg";
  // The launcher's copy is preferred over the general settings. Neither is changed, as the result
  // goes to a third file, and if both are absent that file holds just the forced keys.
  const std::string source =
      read_text_file(fs::exists(launcher_copy) ? launcher_copy : program_folder / "talvok-settings.cfg");
  const fs::path settings = program_folder / "director-settings.cfg";
  // The unnamed stream is destroyed at the end of this statement, so the file is closed before its
  // path is put into the environment.
  std::ofstream(settings, std::ios::binary | std::ios::trunc) << director_settings_text(source, walk.render_scale);
  kelprun::env_set("TALVOK_SETTINGS_FILE", settings.string());
  log_scene(scene, walk.render_scale);
  return true;
}

}  // namespace talvok
