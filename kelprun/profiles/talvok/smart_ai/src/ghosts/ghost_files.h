#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "brain/smart_ai_state.h"

namespace talvok {

inline constexpr std::size_t kMostLoadedGhosts = 64;

// The good .ghost files of the folder in the order of their paths, at most 64.
std::vector<LoadedGhost> read_ghost_folder(const std::filesystem::path& folder);

// A free file name for a ghost stamped `stamp` ("ghost-%Y%m%d-%H%M%S"): the stamp itself, then
// "_2", "_3", ... after it.
std::filesystem::path free_ghost_path(const std::filesystem::path& folder, const std::string& stamp);

}  // namespace talvok
