#pragma once
#include <filesystem>

namespace talvok {

// The best image of the game beside the program or in its "game" folder: version 1.01 before
// other versions, then a name that mentions "1.01" or "dlc"; on a tie the first one met.
// Empty when no image there checks as the game's disc.
std::filesystem::path find_disc_image(const std::filesystem::path& program_folder);

}  // namespace talvok
