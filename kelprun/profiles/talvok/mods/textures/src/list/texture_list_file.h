#pragma once
#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "kelprun/types.h"

namespace talvok {

// The pictures directly in the folder named by a key ("<16 hex digits>.png", any case).
void scan_texture_folder(const std::filesystem::path& folder,
                         std::unordered_map<kelprun::u64, std::filesystem::path>& replacements);

// textures.ini's lines ("<key> = <file>"; "#", ";" and "[" lines and empty ones skipped) into
// the replacements, a bad line reported and left out. Relative files stay inside the folder;
// absolute ones stand for themselves.
void read_texture_list_text(const std::filesystem::path& folder, std::string_view text,
                            std::unordered_map<kelprun::u64, std::filesystem::path>& replacements);

}  // namespace talvok
