// A stand-in for TalvokNative in the launcher's tests: it appends what it was started with
// (arguments, the viewer's variables, its folder) to host-runs.txt beside itself, writes both
// output streams, and asks once for the character "abc" through the next-character file.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "kelprun/env.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path record = fs::read_symlink("/proc/self/exe").parent_path() / "host-runs.txt";
  const bool first = !fs::exists(record);
  std::ofstream out(record, std::ios::app);
  out << "run\n";
  for (int i = 0; i < argc; ++i) out << "arg " << argv[i] << "\n";
  for (const char* name : {"TALVOK_VIEWER", "TALVOK_WINDOW", "TALVOK_RENDER_SCALE", "TALVOK_SETTINGS_FILE",
                           "TALVOK_VIEWER_NEXT", "TALVOK_VIEWER_CHARACTER"}) {
    out << name << "=" << kelprun::env_string(name).value_or("(unset)") << "\n";
  }
  out << "folder " << fs::current_path().string() << "\n";
  std::cout << "host output\n";
  std::cerr << "host errors\n";
  const std::optional<std::string> next = kelprun::env_string("TALVOK_VIEWER_NEXT");
  if (first && next) std::ofstream(*next, std::ios::binary) << "abc\r\n";
  return 3;
}
