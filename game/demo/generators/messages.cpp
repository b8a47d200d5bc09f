/*
 * Turns two comma-separated tables into text and assembler data. read_character_names builds the
 * map from code to name, and message_source takes that map to resolve "@code" rows before it turns
 * each character into a font code. message then lays out one label with its head, length, offset
 * and packed codes. Bad input ends in a std::runtime_error, so no partial source is returned.
 */
#include "messages.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace talvok::demo {
namespace {

// Ten zero words make 40 bytes, and the length and offset words behind them bring the text to 40 +
// 4 + 4 = 48. A change to the head must change kTextOffset with it.
constexpr int kHeadWords = 10;
constexpr unsigned kTextOffset = 48;

std::string word_line(unsigned word) {
  char line[32];
  std::snprintf(line, sizeof line, "  .word 0x%08X\n", word);
  return line;
}

std::string message(const std::string& label, const std::vector<unsigned>& codes) {
  std::string out = label + ":\n";
  for (int i = 0; i < kHeadWords; ++i) out += word_line(0);
  // The length counts two bytes a code and leaves out the padding of an odd count: three codes
  // give 6, though two whole words (8 bytes) follow.
  out += word_line(static_cast<unsigned>(codes.size() * 2));
  out += word_line(kTextOffset);
  for (std::size_t i = 0; i < codes.size(); i += 2) {
    // The earlier code takes the low half, so codes 5 and 7 become 0x00070005 and lie in reading
    // order in little-endian memory. A last code without a partner gets a zero upper half.
    out += word_line(codes[i] | (i + 1 < codes.size() ? codes[i + 1] << 16 : 0u));
  }
  return out;
}

// The text of a row: as written, or for "@code" that character's name.
std::string text_of(const std::string& written, const CharacterNames& names) {
  if (written.empty() || written[0] != '@') return written;
  const auto name = names.find(written.substr(1));
  if (name == names.end()) throw std::runtime_error("no character " + written.substr(1));
  return name->second;
}

}  // namespace

CharacterNames read_character_names(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  CharacterNames names;
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    // Skipped ahead of the header test, so comments above the column titles are not taken for the
    // header.
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::stringstream fields(line);
    std::string id, code, name;
    std::getline(fields, id, ',');
    std::getline(fields, code, ',');
    std::getline(fields, name, ',');
    // A code that appears twice keeps the name of its last row.
    names[code] = name;
  }
  return names;
}

std::string message_source(const std::string& table_path, const GlyphTable& glyphs, const CharacterNames& names) {
  std::ifstream in(table_path);
  if (!in) throw std::runtime_error("cannot read " + table_path);
  std::string out = "\n; The texts (written from the demo's message table).\n";
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank and comment lines are skipped, so that errors give the line's true
    // place in the table.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t comma = line.find(',');
    // Only the first comma divides the row: "A,B,C" is label "A" with text "B,C". An empty label
    // is refused, an empty text is not.
    if (comma == std::string::npos || comma == 0) {
      throw std::runtime_error(table_path + ":" + std::to_string(number) + ": not label,TEXT");
    }
    std::string text;
    // text_of knows neither file nor line, so its error is caught here and thrown again with both
    // in front.
    try {
      text = text_of(line.substr(comma + 1), names);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(table_path + ":" + std::to_string(number) + ": " + e.what());
    }
    std::vector<unsigned> codes;
    for (char c : text) {
      if (c != ' ' && glyphs.find(c) == glyphs.end()) {
        throw std::runtime_error(table_path + ":" + std::to_string(number) + ": no glyph for '" + c + "'");
      }
      codes.push_back(static_cast<unsigned>(glyph_code(c)));
    }
    out += message(line.substr(0, comma), codes);
  }
  return out;
}

}  // namespace talvok::demo
