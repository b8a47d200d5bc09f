/*
 * Gives a LiveMatch with empty texts, zero numbers and a true last member.
 */
#include "talvok/menu_pages/lobby_views.h"

namespace talvok {

LiveMatch init_live_match_part() {
  return LiveMatch{"", "", "", {"", ""}, {"", ""}, {"", ""}, 0, 0, true};
}

}  // namespace talvok
