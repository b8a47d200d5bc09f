/*
 * Launches the demo program for tests and gives them small helpers for reading what it leaves
 * behind. Both the blocking and the background launch take the same command line, settings and
 * list of names, so a scenario is set up alike either way. The text helpers work on whole strings
 * in memory.
 */
#include "demo_child.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace demo_child {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& program() {
  static const std::vector<std::string> argv = {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH};
  return argv;
}

const std::vector<std::string>& removed() {
  static const std::vector<std::string> names = {"TALVOK_ISO", "TALVOK_AUDIO"};
  return names;
}

}  // namespace

// Settings and replays live under `dir`, so children running side by side need a directory each to
// keep theirs apart.
test_support::ChildEnvironment environment(const fs::path& dir, const char* dispatches,
                                           const test_support::ChildEnvironment& extra) {
  test_support::ChildEnvironment env = {{"TALVOK_WINDOW", "0"},
                                        {"TALVOK_CLOCK_BASE", "1262304000"},
                                        {"TALVOK_SETTINGS_FILE", (dir / "settings.cfg").string()},
                                        {"TALVOK_MAX_DISPATCHES", dispatches},
                                        {"TALVOK_DEV", "1"},
                                        {"TALVOK_DEV_REPLAYS", "0"},
                                        {"TALVOK_REPLAY_DIR", (dir / "replays").string()}};
  // The caller's entries go after the defaults, and a name given in both stays in the list twice.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

test_support::ChildResult run(const fs::path& dir, const char* dispatches, const test_support::ChildEnvironment& extra) {
  return test_support::run_child(program(), environment(dir, dispatches, extra), removed());
}

std::unique_ptr<test_support::RunningChild> start(const fs::path& dir, const char* dispatches,
                                                  const test_support::ChildEnvironment& extra) {
  return std::make_unique<test_support::RunningChild>(program(), environment(dir, dispatches, extra), removed());
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

}  // namespace demo_child
