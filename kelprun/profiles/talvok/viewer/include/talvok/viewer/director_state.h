#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kelprun/types.h"

// The director's one record: its script part (the cues, the cast, the stage and the start
// switch), its run-time part and the camera it shares with the viewer's glides and shots. The
// director itself comes through ViewerDirectorHooks; main thread only.
namespace talvok {

// Buttons held for a number of frames (PSP controller bits).
struct InputStep {
  kelprun::u32 buttons = 0;
  kelprun::i32 frames = 0;
};

// An actor's timed input: a move's steps or a held button word.
struct ActorInputProgram {
  std::vector<InputStep> steps;
  kelprun::u64 step = 0;
  kelprun::i32 count = 0;  // frames given in the current step
  bool mirrored = false;   // left and right follow the actor's facing
};

struct DirectorCue {
  double time = 0;  // seconds after the director starts
  std::string word;
  std::vector<std::string> args;
  int line = 0;  // 1-based script line, for messages
};

using CameraSix = std::array<float, 6>;  // eye x, y, z, then target x, y, z

struct DirectorState {
  std::filesystem::path script_path;
  std::vector<DirectorCue> cues;
  std::string cast1, cast2;
  kelprun::u32 script_stage = 0;  // 0 keeps the viewer's stage
  bool start_intro = false;

  bool armed = false;
  bool running = false;
  kelprun::u64 start_frame = 0;
  std::size_t next_cue = 0;
  bool camera_held = false;
  CameraSix glide_from{};
  CameraSix glide_to{};
  CameraSix camera_pose{};
  kelprun::u64 glide_start_frame = 0;
  kelprun::i32 glide_frames = 0;  // 0 or less: the pose is held
  std::array<ActorInputProgram, 4> actor_programs{};
  std::string cue_text;
  std::map<std::string, std::vector<kelprun::i16>> sound_cache;
};

// The pass shot asked for and not yet reported.
struct ViewerPassShotRequest {
  bool pass_shot_pending = false;
  kelprun::u64 pass_shot_count = 0;
  bool pass_shot_by_director = false;
};

// The director's own calls; an empty member means there is no director: nothing arms, P and
// C do nothing.
struct ViewerDirectorHooks {
  std::function<bool(const std::filesystem::path& path, std::string& error)> read_director_script;
  std::function<void()> build_command_line_cues;
  std::function<void()> director_step;
  std::function<void(const std::string& reason)> stop_director;
  std::function<void(const std::filesystem::path& path)> load_director_script;
  std::function<void()> capture_director_view;
};

DirectorState& director_state();
ViewerPassShotRequest& pass_shot_request();
ViewerDirectorHooks& viewer_director_hooks();

}  // namespace talvok
