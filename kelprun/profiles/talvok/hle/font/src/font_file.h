#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/types.h"

namespace talvok {

// A font file of the folder (an absolute name is used as it is), read whole; nothing when it
// is missing, unreadable or larger than kMaxFontFileBytes (then `refused` is set and the file
// is not read).
std::optional<std::vector<kelprun::u8>> read_font_file(const std::filesystem::path& folder,
                                                       const std::string& file, bool& refused);

}  // namespace talvok
