/*
 * Plays sound through an SDL audio device in queue mode: open_sdl_audio_sink starts the subsystem
 * and the device, and the sink it returns pushes fixed-size buffers and reports how many are still
 * waiting. The sink owns both the device and one start of the audio subsystem, and gives them back
 * in that order when destroyed.
 */
#include "talvok/platform/sdl_audio_sink.h"

#include <SDL.h>

#include <algorithm>

namespace talvok {

namespace {

class SdlAudioSink : public AudioSink {
 public:
  explicit SdlAudioSink(SDL_AudioDeviceID device) : device_(device) {}
  ~SdlAudioSink() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  kelprun::u32 buffers_held() const override {
    const kelprun::u32 queued = SDL_GetQueuedAudioSize(device_);
    // Rounds up, so a buffer with a single byte left to play still counts as held, and caps the
    // result at kBuffers.
    return std::min((queued + kBufferBytes - 1) / kBufferBytes, kBuffers);
  }
  bool write_buffer(std::span<const kelprun::u8, kBufferBytes> bytes) override {
    return SDL_QueueAudio(device_, bytes.data(), kBufferBytes) == 0;
  }
  void pause() override { SDL_PauseAudioDevice(device_, 1); }
  void resume() override { SDL_PauseAudioDevice(device_, 0); }
  void reset() override { SDL_ClearQueuedAudio(device_); }

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<AudioSink> open_sdl_audio_sink(std::string& driver) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = nullptr;  // written with SDL_QueueAudio
  SDL_AudioSpec obtained{};
  // With no format changes allowed, SDL converts whatever the hardware needs, so the 44100 Hz
  // stereo format holds and obtained need not be checked.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* name = SDL_GetCurrentAudioDriver();
  driver = name != nullptr ? name : "";
  SDL_PauseAudioDevice(device, 0);  // a device opens paused
  return std::make_unique<SdlAudioSink>(device);
}

}  // namespace talvok
