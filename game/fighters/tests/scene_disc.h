#pragma once
#include <string>

// The battle harness's test disc: its common pack holds the two body models, the 200-triangle
// room and the packages of characters 1 and 2 (scripts that hold), with the game's data.
namespace fighter_assets {

std::string two_fighter_disc(const std::string& characters_csv);

}  // namespace fighter_assets
