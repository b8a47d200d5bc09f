#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

// Everything the host shows about the viewer for one frame, gathered from its state.
namespace talvok {

struct ViewerHudText {
  bool active = false;
  std::string name1;
  std::string code1;
  std::string name2;
  std::string selected_name;
  kelprun::u32 list_index = 0, list_size = 0;
  std::vector<std::string> move_names;
  kelprun::u32 move_index = 0;
  bool move_playing = false, move_loop = false, free_camera = false;
  std::string action_text;
  bool panel_shown = false;
  bool hud_hidden = false;
  bool speaking = false;
  std::string expression_name;
  kelprun::u32 eye_sheets_found = 0, mouth_sheets_found = 0;
  std::string notice;
  bool loading = false;
  std::string loading_text;
  std::string director_line;
  std::string shot_line;
};

ViewerHudText viewer_hud_text();

}  // namespace talvok
