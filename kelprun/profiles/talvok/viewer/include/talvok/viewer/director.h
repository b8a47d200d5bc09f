#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/viewer/director_state.h"

// The director: its script file, its cues, the runner that plays them with the director's
// camera, the capture of the current view as cue lines, the cue sounds and the command-line
// scene as cues. Main thread only.
namespace talvok {

// A script read from text: the cues in time order and the settings lines; `reports` holds the
// log lines of the lines that fit no rule.
struct DirectorScript {
  std::vector<DirectorCue> cues;
  std::string cast1, cast2;
  kelprun::u32 script_stage = 0;
  bool start_intro = false;
  std::vector<std::string> reports;
};
DirectorScript parse_director_script(std::string_view text);
// By time, cues of equal time in the order they were added.
void sort_director_cues(std::vector<DirectorCue>& cues);

// The script at `path` into the director's state; false with "no <name> beside the viewer"
// when it cannot be opened, the previous script kept.
bool read_director_script(const std::filesystem::path& path, std::string& error);
// The P key's load: the example copied in for a missing "director.txt", the script read, its
// scene applied, and the director armed or started at once.
void load_director_script(const std::filesystem::path& path);

// Carries out one cue; errors are logged and change nothing.
void parse_director_cue(const DirectorCue& cue);
void report_cue_error(const DirectorCue& cue, const std::string& message);
// PSP controller bits of a button word in any case; 0 for a word not in the table.
kelprun::u32 button_bits_by_name(std::string_view word);
void set_clean_view(bool on);

// Frames to wait after the intros (TALVOK_VIEWER_READY_FRAMES, read once; else 190, 400 with
// four actors).
int director_ready_frames();
// The remembered TALVOK_VIEWER_READY_FRAMES forgotten (the viewer's records reset).
void forget_director_ready_frames();
void director_step();
void run_director_cues();
void stop_director(const std::string& reason);

// The C key: the camera and the actors' places appended to director-capture.txt.
void capture_director_view();
std::string director_capture_text();

// WAV bytes (8 or 16-bit PCM, mono or stereo, 1000 to 384000 Hz, at most ten minutes) as
// 16-bit stereo at 44100 Hz; false with "not a WAV file", "not plain PCM" or "not 8 or
// 16-bit mono or stereo PCM".
bool decode_wav_sound(std::span<const std::uint8_t> bytes, std::vector<kelprun::i16>& samples, std::string& error);
bool read_wav_sound(const std::filesystem::path& path, std::vector<kelprun::i16>& samples, std::string& error);
// The "sound" cue's play step: the file beside the script, decoded once per run.
void play_cue_sound(const DirectorCue& cue);

// The command-line scene as the director's script.
void build_command_line_cues();

}  // namespace talvok
