/*
 * Answers questions about names and codes from the constant roster table. Each map is built from
 * the table on its first use and kept, split by the extra flag so that the roster itself never
 * lists the extra names.
 */
#include "talvok/menu_pictures/roster_names.h"

#include <cctype>

#include "roster_table.h"

namespace talvok {
namespace {

std::map<std::string, std::string> names_where(bool extra) {
  std::map<std::string, std::string> names;
  for (const RosterRow& row : kRosterTable) {
    // Emplace keeps the first row when a code occurs twice.
    if (row.extra == extra) names.emplace(row.code, row.name);
  }
  return names;
}

const std::map<std::string, std::string>& other_forms() {
  static const std::map<std::string, std::string> forms = [] {
    std::map<std::string, std::string> out;
    for (const RosterRow& row : kRosterTable) {
      if (*row.other_form != '\0') out.emplace(row.code, row.other_form);
    }
    return out;
  }();
  return forms;
}

std::string found_or_empty(const std::map<std::string, std::string>& table, const std::string& code) {
  const auto it = table.find(code);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace

const std::map<std::string, std::string>& roster_names() {
  static const std::map<std::string, std::string> names = names_where(false);
  return names;
}

// A code outside the roster, extra ones included, comes back in capitals: "zzz" gives "ZZZ".
std::string fighter_display_name(const std::string& code) {
  const auto it = roster_names().find(code);
  if (it != roster_names().end()) return it->second;
  std::string upper = code;
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string extra_fighter_name(const std::string& code) {
  static const std::map<std::string, std::string> extra = names_where(true);
  return found_or_empty(extra, code);
}

std::string other_form_code(const std::string& code) { return found_or_empty(other_forms(), code); }

// Numbers from 92 up give an empty string instead of reading past the table.
std::string character_code(unsigned number) {
  return number < kCharacterCodeTable.size() ? kCharacterCodeTable[number] : std::string();
}

}  // namespace talvok
