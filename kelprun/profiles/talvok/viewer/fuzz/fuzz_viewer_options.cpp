// The viewer's option reader on argument vectors (the bytes split at NUL): it keeps the
// non-viewer arguments in order, and a scene it accepts has every number finite and in range.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "talvok/viewer/command_line_scene.h"

namespace {

bool finite(float v) { return std::isfinite(v); }

}  // namespace

// The input's bytes become an argument vector, and a broken promise of the reader ends the process
// through a trap. Rejected input is a normal outcome and returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made once per process. The reader can write a settings file beside the program path, so the
  // process id in the name keeps parallel runs apart.
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("fuzz_viewer_options_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  std::vector<std::string> words{(folder / "TalvokNative").string()};
  std::string word;
  // A zero byte ends a word, so the bytes a, 0, b give "a" and "b" after the program path. Empty
  // input still gives one empty word.
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  words.push_back(word);
  // Pointers are taken only once the list is complete, because a growing vector moves its strings
  // and would leave them dangling.
  std::vector<const char*> arguments;
  for (const std::string& w : words) arguments.push_back(w.c_str());
  int count = static_cast<int>(arguments.size());
  // The scene outlives a call, so it is reset to keep one input's options out of the next.
  talvok::command_line_scene() = talvok::CommandLineScene{};
  const bool ok = talvok::parse_viewer_options(count, arguments.data());
  // Compares pointers, not text: the first argument must be the very one passed in.
  if (count < 1 || count > static_cast<int>(words.size()) || arguments[0] != words[0].c_str()) __builtin_trap();
  if (!ok || !talvok::command_line_scene().present) return 0;
  const talvok::CommandLineScene& scene = talvok::command_line_scene();
  if (scene.shot_width < 16 || scene.shot_width > 8192 || scene.shot_height < 16 || scene.shot_height > 8192) {
    __builtin_trap();
  }
  // An intro frame of -1 means none was asked for.
  if (scene.lead_frames < 4 || scene.lead_frames > 600 || scene.intro_frames < -1 || scene.intro_frames > 3000) {
    __builtin_trap();
  }
  if (!finite(scene.fov)) __builtin_trap();
  for (int n = 0; n < 4; ++n) {
    if (scene.start_frames[n] < 0 || !finite(scene.yaws[n])) __builtin_trap();
    for (float v : scene.places[n]) {
      if (!finite(v)) __builtin_trap();
    }
  }
  for (float v : scene.camera) {
    if (!finite(v)) __builtin_trap();
  }
  return 0;
}
