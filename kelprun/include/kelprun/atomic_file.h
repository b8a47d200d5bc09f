#pragma once
#include <filesystem>
#include <string_view>

namespace kelprun {

// Replaces a file's contents whole: the bytes go to a temporary file in the same folder, which
// is flushed to disk and then renamed over the target. A crash or a full disk therefore leaves
// either the old contents or the new ones, never a truncated file. False when any step failed
// (the target is then untouched and the temporary file removed).
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// The same for a file that holds a secret: the new contents are readable by the owner only
// (mode 0600) from their first byte, whatever the old file's mode was.
bool write_private_file_atomically(const std::filesystem::path& path, std::string_view bytes);

// Test seam: called with the temporary's path once it is written and flushed, just before the
// rename (a test holds a child process there and kills it). Null, the default: nothing.
using AtomicRenamePause = void (*)(const std::filesystem::path& temporary);
void set_atomic_rename_pause(AtomicRenamePause pause);

}  // namespace kelprun
