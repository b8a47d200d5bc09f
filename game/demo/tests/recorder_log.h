#pragma once
// The battle recorder's per-fighter log (TALVOK_DEV_REC_LOG) as the demo's tests read it: a
// header line, then frame, tick, slot, in play, check, x, y, z, facing, action, held and tag
// gauge, the words in hexadecimal.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "demo_child.h"

namespace demo_child {

struct RecorderLogRow {
  int frame = 0, slot = 0;
  uint64_t tick = 0;
  uint32_t x = 0, held = 0, y = 0;
};

inline std::vector<RecorderLogRow> recorder_log_rows(const std::filesystem::path& log) {
  std::vector<RecorderLogRow> rows;
  const std::vector<std::string> lines = lines_of(read_text(log));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::istringstream in(lines[i]);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (fields.size() != 12) {
      ADD_FAILURE() << lines[i];
      continue;
    }
    rows.push_back({std::stoi(fields[0]), std::stoi(fields[2]), std::stoull(fields[1]),
                    static_cast<uint32_t>(std::stoul(fields[5], nullptr, 16)),
                    static_cast<uint32_t>(std::stoul(fields[10], nullptr, 16)),
                    static_cast<uint32_t>(std::stoul(fields[6], nullptr, 16))});
  }
  return rows;
}

}  // namespace demo_child
