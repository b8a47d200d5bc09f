#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "talvok/disc/bgm_header.h"
#include "talvok/disc/disc_files.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The track a guest path names when it is one of the game's music files: the part between
// "/snd/bgm/" and ".sgb" (any case, the path's own case kept); nothing for any other file.
std::optional<std::string> bgm_track_of(std::string_view guest_path);

// What an opened music file's header says (its first 4096 bytes, read through `disc`), with
// the file's byte count.
BgmTrackInfo opened_track_info(kelprun::Runtime& runtime, DiscFiles& disc, const DiscFile& file);

// The jukebox's listener of the file calls' opens: a music file is asked for as its track.
void watch_bgm_open(kelprun::Runtime& runtime, const DiscFile& file);

}  // namespace talvok
