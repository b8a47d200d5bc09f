/*
 * Counts held buffers apart from the recorded ones, so finishing or resetting never erases the
 * record.
 */
#include "talvok/platform/recording_audio_sink.h"

#include <algorithm>

namespace talvok {

kelprun::u32 RecordingAudioSink::buffers_held() const { return std::min(held_, kBuffers); }

bool RecordingAudioSink::write_buffer(std::span<const kelprun::u8, kBufferBytes> bytes) {
  if (fail_writes_) return false;
  written_.emplace_back(bytes.begin(), bytes.end());
  ++held_;
  return true;
}

void RecordingAudioSink::reset() {
  held_ = 0;
  ++resets_;
}

// Taking the smaller number keeps the unsigned count from wrapping: finishing 5 of 2 leaves 0.
void RecordingAudioSink::finish(kelprun::u32 count) { held_ -= std::min(held_, count); }

}  // namespace talvok
