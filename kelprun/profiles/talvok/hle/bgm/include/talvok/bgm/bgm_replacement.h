#pragma once
#include <functional>
#include <string>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"
#include "talvok/bgm/bgm_jukebox.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

inline constexpr kelprun::u32 kBgmLargestGrain = 2048;
inline constexpr kelprun::u32 kBgmReplacedBuffers = 8;
inline constexpr kelprun::u32 kBgmSilenceHold = 11025;
inline constexpr kelprun::u32 kBgmSilenceCap = 22050;
inline constexpr kelprun::u32 kBgmCrossfadeFrames = 57330;
inline constexpr float kBgmGainStep = 1.0f / 4410.0f;

// What the training tools tell the jukebox about the battle; empty = false.
struct BgmHooks {
  std::function<bool()> final_round_reached;
  std::function<bool()> battle_in_progress;
};
inline BgmHooks& bgm_hooks() { return kelprun::HookRegistry<BgmHooks>::calls(); }
inline void reset_bgm_hooks() { kelprun::HookRegistry<BgmHooks>::reset(); }

// The game opened one of its music files.
void bgm_track_request(kelprun::Runtime& runtime, const std::string& id, const BgmTrackInfo& info);
// A stereo SAS mix over the game's music: keeps what the mixer must add to that buffer.
void bgm_music_input(kelprun::u32 address, kelprun::u32 frames, const kelprun::i16* input,
                     kelprun::i32 left_volume, kelprun::i32 right_volume);
// The deltas for a guest range about to be played, or null.
const kelprun::i32* replaced_music_samples(kelprun::u32 address, kelprun::u32 bytes);

// With the lock held.
void choose_bgm_track(BgmJukebox& jukebox);
// A playlist pick for a menu, avoiding the last one; -1 without selectable tracks.
kelprun::i64 pick_menu_track(BgmJukebox& jukebox, const MusicPack& pack);
kelprun::i64 pick_final_variant(BgmJukebox& jukebox, const MusicPack& pack, const std::string& key,
                                const std::filesystem::path& base_path);
void bgm_crossfade(BgmJukebox& jukebox, const PackTrack& track, bool escalated, const std::string& reason);

}  // namespace talvok
