/*
 * Opens the host's sound output, hooks it to the mixer and closes it with a report.
 * start_host_sound closes whatever is still open, device included, so open_host_sound_device has
 * to run after it. stop_host_sound prints before closing because the report looks at the open file
 * and device to choose what it tells.
 */
#include "talvok/host/host_sound.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "kelprun/env.h"
#include "talvok/audio/audio_hooks.h"
#include "talvok/capture/wav_header.h"
#include "talvok/host/sound_sink.h"
#include "talvok/platform/sdl_audio_sink.h"

namespace talvok {

namespace {

void open_wav_capture(SoundState& s) {
  const std::string path(kelprun::env_text("TALVOK_AUDIO_WAV"));
  if (path.empty()) return;
  s.wav_file = std::fopen(path.c_str(), "wb");
  if (s.wav_file == nullptr) {
    std::cout << "[host] could not create " << path << "\n";
    return;
  }
  // This writes a frame count of 0 for now; close_audio_files writes the header again with the
  // real count.
  write_capture_wav_header(s.wav_file, 0);
}

}  // namespace

void open_host_sound_device() {
  SoundState& s = sound_state();
  if (kelprun::env_text("TALVOK_AUDIO").starts_with('0')) {
    std::cout << "[host] sound is off: TALVOK_AUDIO=0 is set\n";
    return;
  }
  std::string driver;
  s.device = open_sdl_audio_sink(driver);
  if (!s.device) {
    std::cout << "[host] could not open the sound device\n";
    return;
  }
  std::cout << "[host] sound is on, played to the default output device (" << driver << ")\n";
}

void start_host_sound() {
  close_audio_files();
  reset_sound_counters();
  open_wav_capture(sound_state());
  audio_hooks().sound_sink = sound_sink;
}

void stop_host_sound() {
  const SoundState& s = sound_state();
  if (s.wav_file != nullptr || s.device) {
    std::cout << sound_report_text();
    std::cout.flush();
  }
  close_audio_files();
}

}  // namespace talvok
