/*
 * Reads a data table into one name-to-text map a row, taking the names from the first line that is
 * neither blank nor a comment. Number lists inside a field are split in a second step.
 */
#pragma once
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The rows of a CSV of game/data by column name (comment lines and the header skipped).
namespace data_test {

using CsvRow = std::map<std::string, std::string>;

inline std::vector<CsvRow> read_data_csv(const std::string& name) {
  std::ifstream file(std::string(TALVOK_GAME_DATA_DIR) + "/" + name);
  if (!file) throw std::runtime_error("no " + name);
  std::vector<std::string> header;
  std::vector<CsvRow> out;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    // getline yields no field after a final comma, so "a,b," would give two without this; the
    // third is empty.
    if (line.back() == ',') fields.emplace_back();
    if (header.empty()) {
      header = fields;
      continue;
    }
    CsvRow r;
    // A short row leaves its last columns out of the map; fields beyond the header are dropped.
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) r[header[i]] = fields[i];
    out.push_back(r);
  }
  return out;
}

// The space-separated numbers of a field.
inline std::vector<int> numbers(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  // Base 0 takes the base from the prefix: "0x10" is 16, "010" is 8.
  for (std::string t; in >> t;) out.push_back(static_cast<int>(std::stol(t, nullptr, 0)));
  return out;
}

}  // namespace data_test
