/*
 * Turns the text of a command table, with rows of name,group,sub,shape, into CommandForm records
 * for the assembler. Each row is stripped of its # comment, split at commas and trimmed, then
 * checked field by field. The first bad row ends the parse with an AsmError that carries its line
 * number, so no partial table is returned.
 */
#include <sstream>

#include "talvok/seq_asm/seq_asm.h"

namespace talvok::seq_asm {

// The "line N: " prefix is relied on by main, which skips its first five characters to print
// path:N: message.
AsmError::AsmError(uint32_t line_number, const std::string& message)
    : std::runtime_error("line " + std::to_string(line_number) + ": " + message),
      line(line_number) {}

namespace {

constexpr const char* kShapeLetters = "21ocpwthbBfrH";

// Base 0 accepts decimal, 0x hex and leading-zero octal. Comparing used with the full length
// rejects trailing characters, as in '4x'; an empty field makes stoul throw and ends in the same
// error.
uint32_t number_field(const std::string& text, uint32_t limit, uint32_t line, const char* what) {
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used, 0);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value > limit) {
    throw AsmError(line, std::string("bad ") + what + " '" + text + "'");
  }
  return static_cast<uint32_t>(value);
}

}  // namespace

std::vector<CommandForm> parse_forms(const std::string& text) {
  std::vector<CommandForm> forms;
  std::istringstream in(text);
  std::string row;
  // The count advances in the loop header, so skipped blank and comment rows still count and
  // errors match the file's own numbering.
  for (uint32_t line = 1; std::getline(in, row); ++line) {
    if (const auto hash = row.find('#'); hash != std::string::npos) row.erase(hash);
    if (row.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::vector<std::string> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) {
      const auto first = cell.find_first_not_of(" \t\r");
      const auto last = cell.find_last_not_of(" \t\r");
      fields.push_back(first == std::string::npos ? "" : cell.substr(first, last + 1 - first));
    }
    // getline yields no cell after a final comma, so "b,1,0," gives three fields just like
    // "b,1,0"; both mean an empty shape.
    if (fields.size() == 3) fields.emplace_back();
    if (fields.size() != 4 || fields[0].empty()) {
      throw AsmError(line, "expected name,group,sub,shape");
    }
    if (fields[3].find_first_not_of(kShapeLetters) != std::string::npos) {
      throw AsmError(line, "bad shape '" + fields[3] + "'");
    }
    const auto dot = fields[2].find('.');
    uint32_t sub = number_field(fields[2].substr(0, dot), 255, line, "sub");
    // The part after the dot goes into bits 8 to 15: 4.15 becomes 4 | 15 << 8 = 0x0F04. Each part
    // is limited to 255 so neither spills into the other.
    if (dot != std::string::npos) sub |= number_field(fields[2].substr(dot + 1), 255, line, "sub") << 8;
    forms.push_back({fields[0], number_field(fields[1], 138, line, "group"), sub, fields[3]});
  }
  return forms;
}

}  // namespace talvok::seq_asm
