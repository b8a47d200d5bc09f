#pragma once
#include <string>

namespace talvok {

// What the disc setup screen shows, filled by its loop each frame and read by its drawing.
struct SetupScreenModel {
  int focus = 0;       // 0 "Browse for ISO...", 1 "Launch Game", 2 "Exit"
  int hover = -1;      // the button under the pointer, -1 none
  int disc_state = 0;  // 1 the game's disc, 2 another version of it, 3 unusable, else none
  std::string image_name;    // UTF-8; empty without an image
  std::string image_folder;  // UTF-8; empty without an image
  std::string disc_message;  // the disc check's message
  int eboot_state = 0;       // 1 ready, 2 a wrong file, else missing
  std::string eboot_message;  // the executable's path, or why it is the wrong file
  bool launch_ready = false;  // the disc is usable and the executable ready
  std::string message;        // the transient notice; empty for none
  int anim_tick = 0;          // advanced every frame: the backdrop's animation
};

}  // namespace talvok
