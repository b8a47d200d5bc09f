#pragma once
#include <vulkan/vulkan.h>

#include <optional>
#include <string>
#include <string_view>

#include "kelprun/types.h"

// Screenshots of presented pictures (TALVOK_VULKAN_SHOTS="folder:first:last:step"): at most two
// a frame, the window's destination rectangle as an RGB PNG.
namespace talvok {

struct ShotSchedule {
  std::string folder;
  kelprun::u64 first = 0;
  kelprun::u64 last = 0;
  kelprun::u64 step = 1;
};
// Split at the last three colons (the folder may hold colons); empty text takes no shots.
std::optional<ShotSchedule> parse_shot_schedule(std::string_view text);

// Records the copy of the acquired image when a shot is due; true when it did.
bool record_present_shot(VkCommandBuffer commands, kelprun::u32 image_index);
// After the fence: the file of the recorded shot.
void write_present_shot(int dest_x, int dest_y, int dest_w, int dest_h);
// At stop, with the device.
void destroy_present_shot_buffer();
void reset_present_shots_for_tests();

}  // namespace talvok
