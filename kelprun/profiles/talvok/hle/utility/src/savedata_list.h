#pragma once
#include <string>
#include <vector>

#include "kelprun/guest_memory.h"
#include "kelprun/types.h"

namespace talvok {

// The save names a list request offers: 20-byte entries from the address at 96, ended by an
// entry whose first byte is 0 or by the end of guest memory, at most kMaxSaveListNames. A name
// that cannot be a folder name (empty, "." and "..", a slash) is passed over.
inline constexpr kelprun::u32 kMaxSaveListNames = 100;
std::vector<std::string> read_save_list(const kelprun::GuestMemory& memory, kelprun::u32 request);

}  // namespace talvok
