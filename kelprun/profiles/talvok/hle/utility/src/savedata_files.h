#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kelprun/limited_file.h"
#include "kelprun/types.h"

namespace talvok {

using kelprun::FileRead;
using kelprun::LimitedFile;
using kelprun::read_file_limited;

// The name of a 32-byte file-list entry: up to 13 bytes, up to its first NUL.
std::string file_list_name(const kelprun::u8* entry);

// " name size" for each entry of the folder (-1 when a file's size cannot be read, 0 for
// entries that are no regular files), in name order.
std::string folder_listing(const std::filesystem::path& folder);

}  // namespace talvok
