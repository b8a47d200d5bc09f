#pragma once
// The texts the panels make of what peers send: the spectated set's score and royale names.
#include <functional>
#include <string>
#include <string_view>

namespace talvok {

// The two numbers of "a-b" joined by " - ": each read saturating, 0 when absent, the second
// only when a minus follows the first.
std::string spectated_score_text(std::string_view text);

// The name with its suffix, cut by whole characters from its end until `fits` accepts it, but
// never below the character that holds its fourth byte.
std::string fitted_royale_name(std::string name, const std::string& suffix,
                               const std::function<bool(const std::string&)>& fits);

}  // namespace talvok
