#pragma once
#include <functional>

#include "kelprun/hook_registry.h"
#include "kelprun/types.h"

namespace talvok {

// Where the audio service reaches the host and the music jukebox. Each is filled in by
// its owner at start-up; an empty one counts as absent.
struct AudioHooks {
  // Takes each mixed block: interleaved stereo 16-bit samples, `frames` frames.
  std::function<void(const kelprun::i16* samples, kelprun::u32 frames)> sound_sink;
  // For a guest range about to be played: one (left, right) pair of values to add per
  // stereo sample of the range, or null when the jukebox replaces nothing there.
  std::function<const kelprun::i32*(kelprun::u32 address, kelprun::u32 bytes)>
      replaced_music_samples;
  // A stereo SAS mix over the game's music input: output address, grain, the input's
  // 2 x grain values (null when none) and the two input volumes.
  std::function<void(kelprun::u32 output, kelprun::u32 grain, const kelprun::i16* input,
                     kelprun::i32 left_volume, kelprun::i32 right_volume)>
      bgm_music_input;
  // True while a rollback re-runs frames that were already heard.
  std::function<bool()> resimulating;
};

inline AudioHooks& audio_hooks() { return kelprun::HookRegistry<AudioHooks>::calls(); }
inline void reset_audio_hooks() { kelprun::HookRegistry<AudioHooks>::reset(); }
// resimulating, or false when nobody filled it.
bool audio_resimulating();

}  // namespace talvok
