#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace talvok {

// Whether a value read from a user's mod file may name a file outside its folder.
enum class OutsideFolder { refused, absolute_allowed };

// The file a mod file's value names, joined to the folder the mod file lies in: nothing for a
// value that is not valid UTF-8, and for one that leaves the folder (a ".." climbing above it,
// or a root or absolute name when only relative values are allowed). Lexical only: the folder
// is the user's own, and what its links point to is theirs to choose.
std::optional<std::filesystem::path> mod_file_path(const std::filesystem::path& folder, std::string_view value,
                                                   OutsideFolder outside);

// The whole contents of a regular file, at most max_bytes of it; nothing when the path names no
// regular file (a FIFO or a device would block the emulation thread for ever), cannot be read,
// or is longer than max_bytes. The one way every mod reader opens a file.
std::optional<std::string> read_mod_file(const std::filesystem::path& path, std::size_t max_bytes);

// Whether the path names a regular file (following links), without opening it.
bool is_regular_mod_file(const std::filesystem::path& path);

}  // namespace talvok
