#pragma once
#include <filesystem>

#include "talvok/viewer/director_state.h"

// The cue words' own steps, one per word, reached through parse_director_cue's table.
namespace talvok {

void place_cue(const DirectorCue& cue);
void move_cue(const DirectorCue& cue);
void buttons_cue(const DirectorCue& cue);
void eyes_cue(const DirectorCue& cue);
void speak_cue(const DirectorCue& cue);
void camera_cue(const DirectorCue& cue);

// The actor number (1-based) of the cue's first argument when it lies in 1 to `most`; 0 when
// it does not or there is no argument.
int cue_actor(const DirectorCue& cue, int most);
// 4 when the scene has four actors, else 2.
int scene_actors();
// A path of a cue: a relative one lies beside the script (the program folder for the
// command-line scene, whose script path is there).
std::filesystem::path cue_path_beside_script(const std::filesystem::path& path);

}  // namespace talvok
