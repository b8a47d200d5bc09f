#pragma once
// The smart AI's log (TALVOK_DEV_AI_LOG) as the demo's tests read it: a header line, then
// frame, slot, buttons, phase, flags, opponent_phase, spirit, action, opponent_action, why and
// spirit_max, the words in hexadecimal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace demo_child {

inline constexpr const char* kAiLogHeader =
    "frame,slot,buttons,phase,flags,opponent_phase,spirit,action,opponent_action,why,spirit_max";

struct AiLogRow {
  int frame = 0, slot = 0;
  uint32_t buttons = 0, phase = 0, opponent_phase = 0;
  std::string action, opponent_action, why;
  uint32_t flags = 0;
  float spirit = 0;
};

inline AiLogRow parse_ai_log_row(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  EXPECT_EQ(fields.size(), 11u) << line;
  fields.resize(11);
  const auto hex = [&](int i) { return static_cast<uint32_t>(std::stoul(fields[i], nullptr, 16)); };
  return {std::stoi(fields[0]), std::stoi(fields[1]), hex(2), hex(3), hex(5), fields[7], fields[8], fields[9], hex(4),
          std::stof(fields[6])};
}

// The rows of the log's lines, the header first.
inline std::vector<AiLogRow> ai_log_rows(const std::vector<std::string>& lines) {
  std::vector<AiLogRow> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(parse_ai_log_row(lines[i]));
  return rows;
}

// The logged fighter's attack started (its set's window pending, phase 2) in a row of the
// frames from `frame` to 8 later.
inline bool attack_started(const std::vector<AiLogRow>& rows, int frame) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const AiLogRow& r) { return r.frame >= frame && r.frame <= frame + 8 && r.phase == 2; });
}

// The damage the statistics' battle line says a side ("player" or "CPU") took; -1 without one.
inline int damage_taken(const std::string& out, const std::string& side) {
  const std::regex took(R"(\[smart-ai\] battle over \([^)]*\): player side took ([0-9]+) damage, CPU side took ([0-9]+))");
  std::smatch match;
  if (!std::regex_search(out, match, took)) return -1;
  return std::stoi(match[side == "player" ? 1 : 2]);
}

}  // namespace demo_child
