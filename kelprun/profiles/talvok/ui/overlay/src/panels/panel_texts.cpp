/*
 * Shapes texts received from others for display: one function rebuilds a score from its leading
 * numbers, the other shortens a name against a caller-supplied width test.
 */
#include "panels/panel_texts.h"

#include <algorithm>
#include <cctype>

#include "kelprun/saturating_numbers.h"

namespace talvok {
namespace {

// True for the second and later bytes of a UTF-8 character.
bool continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string spectated_score_text(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
  const std::size_t digits = end;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  int first = 0, second = 0;
  // No digits means both numbers stay 0; "5" gives "5 - 0" and "3-2" gives "3 - 2".
  if (end > digits) {
    first = kelprun::read_decimal(text.substr(0, end));
    if (end < text.size() && text[end] == '-') second = kelprun::read_decimal(text.substr(end + 1));
  }
  return std::to_string(first) + " - " + std::to_string(second);
}

std::string fitted_royale_name(std::string name, const std::string& suffix,
                               const std::function<bool(const std::string&)>& fits) {
  // For three characters of three bytes each, the floor moves from 4 to 6, so two always remain.
  std::size_t floor = std::min<std::size_t>(4, name.size());
  while (floor < name.size() && continuation(name[floor])) ++floor;
  while (name.size() > floor && !fits(name + suffix)) {
    std::size_t cut = name.size() - 1;
    while (cut > floor && continuation(name[cut])) --cut;
    name.resize(std::max(cut, floor));
  }
  // At the floor the name is returned even if it still does not fit.
  return name + suffix;
}

}  // namespace talvok
