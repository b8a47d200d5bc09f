/*
 * Feeds an audio sink from a callback on the calling thread until the source ends or another
 * thread sets the stop flag.
 */
#include "music_player.h"

#include <chrono>
#include <span>
#include <thread>
#include <vector>

namespace talvok {

namespace {

constexpr kelprun::u32 kQueued = 4;
// Sink buffers that make one player buffer.
constexpr kelprun::u32 kSinkBuffersEach = kPlayerBufferFrames * 4 / AudioSink::kBufferBytes;

}  // namespace

bool play_on_sink(AudioSink& sink, const std::atomic<bool>& stop, const PlayerFill& fill) {
  std::vector<kelprun::i16> frames(2 * kPlayerBufferFrames);
  bool ended = false;
  while (!ended) {
    bool wrote = false;
    for (kelprun::u32 b = 0; b < kQueued && !ended; ++b) {
      // Rounds up, so a partly played buffer still counts as a full one. With 8 sink buffers to
      // each player buffer, 25 held count as 4 and nothing is added.
      const kelprun::u32 held = (sink.buffers_held() + kSinkBuffersEach - 1) / kSinkBuffersEach;
      if (held >= kQueued) break;
      ended = !fill(frames.data());
      const auto* bytes = reinterpret_cast<const kelprun::u8*>(frames.data());
      for (kelprun::u32 part = 0; part < kSinkBuffersEach; ++part) {
        sink.write_buffer(std::span<const kelprun::u8, AudioSink::kBufferBytes>(bytes + part * AudioSink::kBufferBytes,
                                                                               AudioSink::kBufferBytes));
      }
      wrote = true;
    }
    // Checked after each round of refilling, so up to four fills can run before a stop is noticed.
    if (stop.load()) break;
    if (!wrote) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  sink.reset();
  return ended;
}

}  // namespace talvok
