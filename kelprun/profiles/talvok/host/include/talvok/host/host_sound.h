#pragma once

namespace talvok {

// The sound steps of the host's start-up, kept together until the host window's start-up
// takes them over: closes what an earlier start left open, resets the counters, opens the
// WAV capture (TALVOK_AUDIO_WAV) and, with a window and unless TALVOK_AUDIO begins with 0,
// the default output device. Feeds the audio mixer's blocks to sound_sink.
void start_host_sound(bool with_window);
// At exit: the sound report when a capture or the device is open, then close_audio_files.
void stop_host_sound();

}  // namespace talvok
