// One slot's special gauge, shared by the two-side and four-player forms: the gauge's halves
// and level icon, or in boost mode the boost bar and its animation.
#pragma once

#include <stdint.h>

#include "shared/fighter_object.h"

namespace hud {

struct SpecialForm {
  int32_t atlas;
  float height;
  bool cropped;  // the cell's left edge follows the drawn width
  float halves[2][4];
  float boost[4];
  float icons[2][4];
};

struct SpecialSlot {
  float width;  // of a full half
  float bar_x, bar_y, anim_x, anim_y, icon_x, icon_y;
  uint32_t bar_anchor, icon_anchor;
  int32_t layer;
  int32_t* blink;        // the level icon's blink counter
  int32_t* boost_frame;  // the boost animation's frame
};

// The fighter's gauge or boost; the caller has checked that it is shown.
void draw_special(const SpecialForm& form, const SpecialSlot& slot, const FighterObject* fighter);
// Shown: present, not hidden, not knocked out.
bool special_shown(const FighterObject* fighter);

}  // namespace hud
