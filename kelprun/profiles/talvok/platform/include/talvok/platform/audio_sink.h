#pragma once
#include <span>

#include "kelprun/types.h"

namespace talvok {

// A sound output device fed with buffers of 1024 stereo frames: 44100 Hz, signed 16-bit
// little-endian, left first. It holds at most kBuffers of them at once.
class AudioSink {
 public:
  static constexpr kelprun::u32 kBufferBytes = 4096;
  static constexpr kelprun::u32 kBuffers = 16;

  virtual ~AudioSink() = default;
  // Buffers written and not yet played, up to kBuffers (then none can be written).
  virtual kelprun::u32 buffers_held() const = 0;
  // Queues one buffer for playing; false when the device refused it.
  virtual bool write_buffer(std::span<const kelprun::u8, kBufferBytes> bytes) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Drops every buffer not yet played.
  virtual void reset() = 0;
};

}  // namespace talvok
