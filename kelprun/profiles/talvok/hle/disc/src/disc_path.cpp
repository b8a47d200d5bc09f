/*
 * Turns a path as the guest program writes it into the list of names to walk on the disc, and
 * compares names without regard to ASCII case. Resolution first settles the device, then refuses
 * raw sector paths, and then splits what is left at the slashes. A refusal is reported through the
 * error text of the result, with no components in it.
 */
#include "talvok/disc/disc_path.h"

#include <algorithm>

namespace talvok {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equal_ignoring_case(text.substr(text.size() - suffix.size()), suffix);
}

// The character before the match must be a slash, so "USRDIR/a.bin" matches "a.bin" but
// "USRDIR/ba.bin" does not. An empty path is refused first, since every name ends with it.
bool names_match_at_component(std::string_view name, std::string_view path) {
  if (path.empty() || !ends_with_ignoring_case(name, path)) return false;
  return name.size() == path.size() || name[name.size() - path.size() - 1] == '/';
}

DiscPath resolve_disc_path(std::string_view guest_path) {
  DiscPath result;
  std::string disc_path;
  const std::size_t colon = guest_path.find(':');
  if (colon == std::string_view::npos) {
    // A path without a device is relative to this folder: "a.bin" becomes PSP_GAME/USRDIR/a.bin.
    disc_path = "PSP_GAME/USRDIR/";
    disc_path += guest_path;
  } else {
    if (!starts_with_ignoring_case(guest_path, "disc0:")) {
      result.error = "device is not implemented";
      return result;
    }
    disc_path = guest_path.substr(colon + 1);
  }
  if (starts_with_ignoring_case(disc_path, "/sce_lbn")) {
    result.error = "raw sector path is not implemented";
    return result;
  }
  std::string_view rest = disc_path;
  while (true) {
    const std::size_t slash = rest.find('/');
    const std::string_view component = rest.substr(0, slash);
    if (component == "..") {
      result.components.clear();
      result.error = "path with .. is not implemented";
      return result;
    }
    // Doubled slashes and "." add nothing, so "/a//./b" gives a and b.
    if (!component.empty() && component != ".") result.components.emplace_back(component);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return result;
}

}  // namespace talvok
