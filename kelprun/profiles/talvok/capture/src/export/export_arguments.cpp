/*
 * Takes the three export options with their values out of the program's argument list and keeps
 * them as process-wide paths, which also record whether this run is an export child.
 */
#include <string_view>

#include "talvok/capture/video_export.h"

namespace talvok {
namespace {

ExportChildPaths& paths() {
  static ExportChildPaths state;
  return state;
}

std::filesystem::path* option_target(std::string_view argument) {
  if (argument == "--export-replay") return &paths().replay;
  if (argument == "--export-out") return &paths().output;
  if (argument == "--export-progress") return &paths().progress;
  return nullptr;
}

}  // namespace

// Compacts the array in place, as `kept` never passes `i`: {p, e, --export-replay, r, x} becomes
// {p, e, x} with a count of 3. A repeated option keeps its last value.
bool take_export_arguments(int& count, const char** arguments) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    std::filesystem::path* target = option_target(arguments[i]);
    // A flag with nothing after it stays an ordinary argument.
    if (target != nullptr && i + 1 < count) {
      *target = std::filesystem::path(arguments[i + 1]);
      paths().child_mode = true;
      ++i;
      continue;
    }
    arguments[kept++] = arguments[i];
  }
  count = kept;
  const ExportChildPaths& p = paths();
  return !p.child_mode || (!p.replay.empty() && !p.output.empty() && !p.progress.empty());
}

const ExportChildPaths& export_child_paths() { return paths(); }
void reset_export_child_paths() { paths() = {}; }

}  // namespace talvok
