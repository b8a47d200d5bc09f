#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "kelprun/types.h"
#include "talvok/disc/bgm_header.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The music service's ear for the game's music opens: the track ID and what its header says.
using BgmTrackRequest = std::function<void(kelprun::Runtime&, const std::string& track, const BgmTrackInfo& info)>;
void set_bgm_track_request(BgmTrackRequest request);

// Called by sceIoOpen after every file it opened: a ".sgb" under "/snd/bgm/" is announced
// with its header read from the image.
void watch_bgm_open(kelprun::Runtime& runtime, std::string_view guest_path, kelprun::u32 start_sector,
                    kelprun::u64 size);

}  // namespace talvok
