/*
 * Maps rank titles to badge colours by exact, case-sensitive comparison; a title outside the table
 * gets a neutral grey.
 */
#include "talvok/menu_pictures/rank_colours.h"

#include <array>
#include <utility>

namespace talvok {

u32 rank_colour(const std::string& title) {
  static constexpr std::array<std::pair<const char*, u32>, 6> kColours = {{{"ACADEMY", 0xFF3A8048},
                                                                          {"3RD SEAT", 0xFF2F6FB0},
                                                                          {"LIEUTENANT", 0xFF7A4FB5},
                                                                          {"CAPTAIN", 0xFFC8A040},
                                                                          {"HEAD CAPTAIN", 0xFFD0702A},
                                                                          {"VELDRANOX", 0xFFF0E8C8}}};
  for (const auto& [name, colour] : kColours) {
    if (title == name) return colour;
  }
  return 0xFF4A5462;
}

// The whole title must match: "HEAD CAPTAIN" gives false although it contains "CAPTAIN".
// draw_rank_badge picks dark text when this is true.
bool is_top_rank(const std::string& title) { return title == "CAPTAIN" || title == "VELDRANOX"; }

}  // namespace talvok
