#pragma once

namespace talvok {

// The sound steps of the host's start-up: closes what an earlier start left open, resets the
// counters, opens the WAV capture (TALVOK_AUDIO_WAV) and feeds the audio mixer's blocks to
// sound_sink.
void start_host_sound();
// With the window, last in its start-up: the default output device, unless TALVOK_AUDIO
// begins with 0.
void open_host_sound_device();
// At exit: the sound report when a capture or the device is open, then close_audio_files.
void stop_host_sound();

}  // namespace talvok
