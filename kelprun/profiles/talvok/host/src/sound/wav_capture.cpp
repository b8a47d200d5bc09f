// The closing of the sound's files and device.
#include "talvok/capture/wav_header.h"
#include "talvok/host/sound_sink.h"

namespace talvok {

void close_audio_files() {
  SoundState& s = sound_state();
  if (s.wav_file != nullptr) {
    write_capture_wav_header(s.wav_file, s.wav_frames);
    std::fclose(s.wav_file);
    s.wav_file = nullptr;
  }
  if (s.device) {
    s.device->reset();
    s.device.reset();
    s.device_paused = false;
  }
}

}  // namespace talvok
