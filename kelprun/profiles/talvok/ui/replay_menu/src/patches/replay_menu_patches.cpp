/*
 * Parses a built-in CSV of word patches into rows, stopping at the first bad line with an
 * exception that carries its number. The table is parsed on first use and then shared.
 */
#include "talvok/replay_menu/replay_menu_patches.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "replay_menu_patches_table.h"

namespace talvok {
namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool read_u32(const std::string& text, u32& value) {
  // strtoull would accept a sign and wrap a negative number, so signs are refused first.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  errno = 0;
  // Base 0 reads "0x10" as 16 and "010" as octal 8.
  const unsigned long long read = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || read > 0xFFFFFFFFull) return false;
  value = static_cast<u32>(read);
  return true;
}

}  // namespace

std::vector<BuiltInWord> parse_script_patches(const std::string& text) {
  std::vector<BuiltInWord> rows;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    line = trimmed(line.substr(0, line.find('#')));
    // Skips the heading, and with it any row whose first field is exactly "pack".
    if (line.empty() || line.starts_with("pack,")) continue;
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(trimmed(field));
    const auto refuse = [&](const std::string& why) {
      throw std::invalid_argument("line " + std::to_string(number) + ": " + why);
    };
    // getline yields no last empty field, so "a,b,0,1,2," would pass as five fields without the
    // check for a trailing comma. refuse throws, so the indexing below has all five.
    if (fields.size() != 5 || line.back() == ',') refuse("not pack,entry,offset,expected,value");
    BuiltInWord word{fields[0], fields[1]};
    if (word.pack.empty() || word.entry.empty()) refuse("no pack or entry");
    if (!read_u32(fields[2], word.offset) || !read_u32(fields[3], word.old) || !read_u32(fields[4], word.value)) {
      refuse("a number does not read");
    }
    if (word.offset % 4 != 0) refuse("the offset is not a word's");
    rows.push_back(std::move(word));
  }
  return rows;
}

const std::vector<BuiltInWord>& replay_menu_patches() {
  // If parsing throws, the static stays uninitialised and the next call parses again.
  static const std::vector<BuiltInWord> table = parse_script_patches(kReplayMenuPatchesCsv);
  return table;
}

}  // namespace talvok
