#pragma once
#include <atomic>
#include <functional>

#include "kelprun/types.h"
#include "talvok/platform/audio_sink.h"

namespace talvok {

inline constexpr kelprun::u32 kPlayerBufferFrames = 4096;

// Fills one buffer of kPlayerBufferFrames stereo frames; false when its source has ended (the
// buffer is then finished with silence and is the last one).
using PlayerFill = std::function<bool(kelprun::i16* frames)>;

// Keeps at most four 4096-frame buffers queued on the sink, refilling as they play and
// polling every 5 ms, until `stop` is set or the source ends; then drops what is queued.
// True when the source ended by itself.
bool play_on_sink(AudioSink& sink, const std::atomic<bool>& stop, const PlayerFill& fill);

}  // namespace talvok
