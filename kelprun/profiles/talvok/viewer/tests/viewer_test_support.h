#pragma once
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"

namespace talvok::viewer_testing {

// The replay module's fighter slots (a flag and a fighter's address each), as the viewer reads
// them.
inline constexpr kelprun::u32 kSlots = 0x08A40B40;

// A director cue as a test compares it: its time, word, arguments and script line.
struct CueSeen {
  double time;
  std::string word;
  std::vector<std::string> args;
  int line;
  bool operator==(const CueSeen&) const = default;
};

// A fresh folder under the test's temporary folder, removed at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("talvok_viewer_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets the variables for the scope and puts their earlier values back after.
class ScopedEnv {
 public:
  ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) {
      earlier_.emplace_back(name, kelprun::env_string(name));
      kelprun::env_set(name, value);
    }
  }
  ~ScopedEnv() {
    for (auto it = earlier_.rbegin(); it != earlier_.rend(); ++it) kelprun::env_set(it->first, it->second.value_or(""));
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> earlier_;
};

// One 32 MiB guest for the whole test program, zeroed by the tests that write into it.
inline kelprun::Runtime& test_runtime() {
  static kelprun::Runtime runtime(0x02000000);
  return runtime;
}

// Every viewer record and link back to its start.
inline void reset_viewer() {
  reset_viewer_records();
  viewer_links() = ViewerLinks{};
  viewer_director_hooks() = ViewerDirectorHooks{};
}

}  // namespace talvok::viewer_testing
