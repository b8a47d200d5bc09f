#pragma once
// The three-letter code of a character in the game's characters table (characters.csv in the
// game's data folder), as the sound slots' paths name it; empty when the table has no such id.
#include <fstream>
#include <sstream>
#include <string>

namespace zqv_test {

inline std::string character_code(const std::string& data_dir, int id) {
  std::ifstream csv(data_dir + "/characters.csv");
  const std::string key = std::to_string(id) + ",";
  for (std::string line; std::getline(csv, line);) {
    if (line.rfind(key, 0) != 0) continue;
    std::stringstream fields(line);
    std::string field, code;
    std::getline(fields, field, ',');
    std::getline(fields, code, ',');
    return code;
  }
  return {};
}

}  // namespace zqv_test
