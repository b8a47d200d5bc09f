#pragma once
#include <vector>

#include "talvok/platform/audio_sink.h"

namespace talvok {

// The sink of tests and of runs without a sound device: keeps every buffer it is given and
// plays none by itself; the test says when buffers finish.
class RecordingAudioSink : public AudioSink {
 public:
  kelprun::u32 buffers_held() const override;
  bool write_buffer(std::span<const kelprun::u8, kBufferBytes> bytes) override;
  void pause() override { paused_ = true; }
  void resume() override { paused_ = false; }
  void reset() override;

  // The oldest `count` held buffers have played (all of them when fewer are held).
  void finish(kelprun::u32 count);
  // Makes exactly `count` buffers appear held (a device this full).
  void set_held(kelprun::u32 count) { held_ = count; }
  void fail_writes(bool fail) { fail_writes_ = fail; }

  const std::vector<std::vector<kelprun::u8>>& written() const { return written_; }
  bool paused() const { return paused_; }
  kelprun::u32 resets() const { return resets_; }

 private:
  std::vector<std::vector<kelprun::u8>> written_;
  kelprun::u32 held_ = 0;
  kelprun::u32 resets_ = 0;
  bool paused_ = false;
  bool fail_writes_ = false;
};

}  // namespace talvok
