// Booted copies of the game as child processes (the test program run again with one of its
// disabled tests), each a station of one loopback air with a kernel of its own. A child reads
// its line from the file "air" of its working folder and leaves its record in "words" beside it.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adhoc_test_station.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace adhoc_test {

inline constexpr const char* kAirFile = "air";
inline constexpr const char* kWordsFile = "words";

// A base port whose first `stations` stations are free now (the children bind them).
inline u16 free_base_port(u8 stations) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const auto base = static_cast<u16>(36000 + ((::getpid() + attempt * 131) % 1000) * 16);
    bool free = true;
    for (u8 station = 0; station < stations && free; ++station) free = talvok::open_loopback_link(base, station) != nullptr;
    if (free) return base;
  }
  return 0;
}

struct CopyEnd {
  test_support::ChildResult child;
  std::vector<u32> words;
};

inline std::vector<u32> read_words(const std::filesystem::path& path) {
  const std::string bytes = test_support::read_file(path);
  std::vector<u32> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

// One child per air line, all started together running `child_test`, and waited for.
inline std::vector<CopyEnd> run_copies(const std::string& child_test, const std::vector<std::string>& air_lines) {
  const test_support::TempDir dir;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::unique_ptr<test_support::RunningChild>> children;
  for (std::size_t i = 0; i < air_lines.size(); ++i) {
    const std::filesystem::path folder = dir.path() / std::to_string(i);
    std::filesystem::create_directory(folder);
    std::ofstream(folder / kAirFile) << air_lines[i] << "\n";
    children.push_back(std::make_unique<test_support::RunningChild>(
        std::vector<std::string>{self, "--gtest_filter=" + child_test, "--gtest_also_run_disabled_tests"},
        test_support::ChildEnvironment{}, std::vector<std::string>{}, folder.string()));
  }
  std::vector<CopyEnd> ends;
  for (std::size_t i = 0; i < children.size(); ++i) {
    CopyEnd end;
    end.child = children[i]->wait(std::chrono::minutes(3));
    const std::filesystem::path words = dir.path() / std::to_string(i) / kWordsFile;
    if (std::filesystem::exists(words)) end.words = read_words(words);
    ends.push_back(std::move(end));
  }
  return ends;
}

// What the air of a copy counted, from the "Ad hoc: " line of its output (0s without one).
struct AirTally {
  u32 sent = 0, lost = 0, resent = 0;
};

inline AirTally air_tally(const std::string& out) {
  AirTally tally;
  const std::size_t line = out.find("Ad hoc: station");
  if (line == std::string::npos) return tally;
  const std::size_t calls = out.find("callbacks, ", line);
  if (calls == std::string::npos) return tally;
  std::sscanf(out.c_str() + calls, "callbacks, %u datagrams sent (%u lost, %u resends)", &tally.sent, &tally.lost,
              &tally.resent);
  return tally;
}

// A child's record up to its last non-zero word, for a failure's message.
inline std::string words_text(const std::vector<u32>& words) {
  std::size_t used = words.size();
  while (used > 0 && words[used - 1] == 0) --used;
  std::string text;
  for (std::size_t i = 0; i < used; ++i) text += " " + std::to_string(static_cast<i32>(words[i]));
  return text.empty() ? " none" : text;
}

// The child's record, where its parent reads it.
inline void write_words(const CopyRun& run) {
  std::ofstream out(kWordsFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(run.words.data()), static_cast<std::streamsize>(run.words.size() * 4));
}

// The parent's part: one child per station of a free air dropping `loss` percent of its
// datagrams, each running `child_test`, started together and waited for; empty when no ports
// were free.
inline std::vector<CopyEnd> run_stations(const std::string& child_test, u8 stations, u32 loss) {
  const u16 base = free_base_port(stations);
  if (base == 0) return {};
  std::vector<std::string> lines;
  for (u8 station = 0; station < stations; ++station) {
    lines.push_back(std::to_string(station) + " " + std::to_string(base) + " " + std::to_string(loss));
  }
  return run_copies(child_test, lines);
}

// The child's part of `run_stations`: `program` as the station its air line names, on that
// air; its record left for the parent. False when there was no air line or the station's
// port was taken.
inline bool run_station_copy(const test_support::RecompiledProgram& program, CopyRun& run) {
  std::ifstream air(kAirFile);
  int station = -1, port = 0;
  u32 loss = 0;
  if (!(air >> station >> port >> loss)) return false;
  talvok::AirConfig config;
  config.station = static_cast<u8>(station);
  config.base_port = static_cast<u16>(port);
  config.loss_percent = loss;
  auto link = talvok::open_loopback_link(config.base_port, config.station);
  if (link == nullptr) return false;
  run = run_copy_with(program, {config.station}, 0, [&](kelprun::Runtime& runtime) {
    talvok::start_adhoc(runtime, config, std::move(link));
  });
  write_words(run);
  return true;
}

}  // namespace adhoc_test
