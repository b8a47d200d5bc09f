#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace talvok {

// A guest path turned into the components of a path on the disc, or the reason it cannot be.
struct DiscPath {
  std::vector<std::string> components;  // none names the root
  std::string error;                    // empty when the path resolved
};

// "disc0:" (any case) or no device at all (then relative to PSP_GAME/USRDIR); empty and "."
// components dropped; other devices, raw sector paths and ".." refused.
DiscPath resolve_disc_path(std::string_view guest_path);

// Byte-wise comparisons in ASCII case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix);

// A path matches a name (a sector.lst entry, a pack path as the game writes it, a guest path)
// when it is the whole name or the part after one of its "/" characters, in any ASCII case.
bool names_match_at_component(std::string_view name, std::string_view path);

}  // namespace talvok
