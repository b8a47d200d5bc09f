/*
 * Turns a player's sp into a rank label, using rows parsed from the built-in ranks CSV on the
 * first call and kept for the life of the process.
 */
#include "talvok/lobby_server/rank_table.h"

#include <string_view>
#include <utility>
#include <vector>

#include "kelprun/saturating_numbers.h"
#include "ranks/ranks_csv.h"

namespace talvok {

namespace {

// Rows of data/ranks.csv ("min_sp,label"), lowest first; "#" lines and the head are skipped.
std::vector<std::pair<int, std::string>> read_ranks(std::string_view csv) {
  std::vector<std::pair<int, std::string>> rows;
  while (!csv.empty()) {
    const std::size_t end = csv.find('\n');
    std::string_view line = csv.substr(0, end);
    // The last line may lack a line feed. Without the npos case, end + 1 would wrap to 0 and the
    // same line would be read forever.
    csv = end == std::string_view::npos ? std::string_view{} : csv.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t comma = line.find(',');
    if (line.empty() || line[0] == '#' || comma == std::string_view::npos || line.starts_with("min_sp")) continue;
    rows.emplace_back(kelprun::read_decimal(line.substr(0, comma)), std::string(line.substr(comma + 1)));
  }
  return rows;
}

}  // namespace

const std::string& rank_label_for(int sp) {
  static const auto RANKS = read_ranks(RANKS_CSV);
  static const std::string NONE = "UNRANKED";
  const std::string* label = &NONE;
  for (const auto& [min_sp, name] : RANKS) {
    // The last row reached wins, so rows must ascend: with minimums 0, 100 and 200, an sp of 150
    // takes the second label.
    if (sp >= min_sp) label = &name;
  }
  return *label;
}

}  // namespace talvok
