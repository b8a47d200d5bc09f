#include "screens/menu_rows.h"

#include <algorithm>

#include "talvok/bgm/bgm_jukebox.h"
#include "talvok/determinism/determinism.h"
#include "talvok/host/host_state.h"
#include "talvok/input/button_prompts.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {
namespace {

constexpr int kSetFormats[5] = {0, 2, 3, 5, 10};

}  // namespace

int step_offline_set(int format, int d) {
  int position = 4;
  for (int i = 0; i < 4; ++i) {
    if (kSetFormats[i] == format) position = i;
  }
  return cycled(kSetFormats, position, d);
}

std::string step_pack(const std::vector<std::string>& names, const std::string& current, int d) {
  const auto it = std::find(names.begin(), names.end(), current);
  const int count = static_cast<int>(names.size());
  const int position = it == names.end() ? 0 : static_cast<int>(it - names.begin());
  return names[static_cast<std::size_t>((count + position + d) % count)];
}

void fill_page_facts(SettingsPageFacts& facts) {
  facts.active_renderer = host_state().vulkan_presenting ? 1 : 0;
  facts.vulkan_available = renderer_available(1);
  facts.controller_status = controller_status_text();
  facts.now_playing = bgm_now_playing();
  facts.pack_title = bgm_pack_title;
  facts.sixty_hz_active = sixty_hz_active();
}

}  // namespace talvok
