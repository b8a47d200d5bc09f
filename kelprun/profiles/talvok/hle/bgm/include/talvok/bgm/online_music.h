#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/platform/audio_sink.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// The game's menu music decoded from its ATRAC3 ".sgb" file, played at 44100 Hz.
struct SgbMusic {
  std::vector<kelprun::i16> samples;  // left, right
  kelprun::i64 start_frame = 0;
  kelprun::i64 loop_start = -1;
  kelprun::i64 loop_end = -1;  // exclusive
};

// Decoded music above this many bytes is refused.
inline constexpr kelprun::u64 kLargestSgbMusic = 0x8000000;

// Decodes a RIFF WAVE ATRAC3 file; false with the reason in `error`.
bool decode_sgb(std::span<const kelprun::u8> bytes, SgbMusic& music, std::string& error);

// Where the online-screen music and the preview play: a new device each time, null when none
// can be opened. Main gives the sound device; tests give recording sinks.
using BgmSinkFactory = std::function<std::unique_ptr<AudioSink>()>;
void set_bgm_sink_factory(BgmSinkFactory factory);

// The online screens open ("RANKING", "LOBBY") or close (empty name, no runtime).
void online_screen_music(kelprun::Runtime* runtime, const std::string& name);
// Previews track `index` of the named pack; -1 stops the preview.
void preview_bgm_track(const std::string& pack, kelprun::i64 index);
// The track being previewed, -1 when none.
kelprun::i32 bgm_preview_index();

}  // namespace talvok
