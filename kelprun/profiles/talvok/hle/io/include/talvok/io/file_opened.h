#pragma once
#include <functional>

#include "talvok/disc/disc_files.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// Told once of every disc file sceIoOpen opened (not the block device), after its line is
// written and before the open's delay: the path as the game named it, its first sector and
// the size the game was given. One listener; an empty one listens to nothing.
using FileOpenedListener = std::function<void(kelprun::Runtime&, const DiscFile&)>;
void set_file_opened_listener(FileOpenedListener listener);

// sceIoOpen's side: tells the listener, if any.
void file_opened(kelprun::Runtime& runtime, const DiscFile& file);

}  // namespace talvok
