/*
 * Turns an action number into a label: a table lookup comes first, then a coarse word chosen by
 * the action's kind.
 */
#include "talvok/game_state/action_names.h"

namespace talvok {
namespace {

struct NamedActions {
  kelprun::u32 first, last;
  std::string_view label;
};

// Both ends of a range count, so 177 is still "Spirit release" and 178 is already "Special
// attack". The search takes the first match, so a row overlapping an earlier one would be hidden
// by it.
constexpr NamedActions kNames[] = {
    {1, 1, "Walk"},
    {22, 22, "Walk"},
    {3, 3, "Dash"},
    {23, 23, "Dash"},
    {9, 9, "Jump"},
    {13, 13, "Landing"},
    {54, 54, "Ruzi Burst"},
    {144, 144, "Light attack"},
    {145, 145, "Light attack (forward)"},
    {146, 146, "Light attack (back)"},
    {148, 148, "Light attack (down)"},
    {160, 160, "Strong attack"},
    {161, 161, "Strong attack (forward)"},
    {162, 162, "Strong attack (back)"},
    {164, 164, "Strong attack (down)"},
    {176, 177, "Spirit release"},
    {178, 179, "Special attack"},
    {192, 192, "Spirit art 1"},
    {193, 193, "Spirit art 2"},
    {227, 227, "Spirit art"},
    {229, 229, "Spirit art"},
    {231, 231, "Spirit art"},
    {256, 272, "Combo"},
    {386, 389, "Power up"},
};

}  // namespace

std::string_view action_label(kelprun::u32 action, int kind) {
  for (const NamedActions& named : kNames) {
    if (action >= named.first && action <= named.last) return named.label;
  }
  // Reached only for actions missing from the table: action 200 with kind 2 gives "Attack", and
  // kind 0 gives "Move".
  if (kind >= 1 && kind <= 3) return "Attack";
  if (kind == 4) return "Hit";
  if (kind == 5) return "Guard";
  return "Move";
}

std::string_view action_name(kelprun::u32 action) { return action_label(action, 0); }

}  // namespace talvok
