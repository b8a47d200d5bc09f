#include "talvok/host/developer_camera.h"

#include <deque>
#include <fstream>
#include <ostream>

#include "talvok/host/host_state.h"
#include "talvok/host/window_switches.h"
#include "talvok/input/input_scripts.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"

namespace talvok {

void write_dev_settings(std::ostream& log) {
  const std::filesystem::path& path = dev_file_path();
  if (path.empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    log << "[host] could not write " << path.string() << std::endl;
    return;
  }
  out << "freecam=" << (developer_input().free_camera ? 1 : 0) << "\n";
}

void switch_free_camera(std::ostream& log) {
  DeveloperInput& developer = developer_input();
  developer.free_camera = !developer.free_camera;
  ++developer.free_camera_switches;
  refresh_window_title();
  write_dev_settings(log);
}

void follow_camera_keys(std::ostream& log) {
  std::deque<kelprun::i32>& queue = menu_key_queue();
  const bool scripted = !queue.empty() && queue.front() == vk::kF1 + 3;
  if (scripted) queue.pop_front();
  if (function_key_pressed(4) || scripted) switch_free_camera(log);
}

}  // namespace talvok
