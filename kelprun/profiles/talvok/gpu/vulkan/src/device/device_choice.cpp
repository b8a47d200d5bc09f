/*
 * Picks the queue family, device, present mode and buffer sizes from plain values, without calling
 * Vulkan or touching shared state. choose_device uses choose_queue_family to pass over devices
 * without a usable family, and both answer with an index into the caller's list.
 */
#include "device/device_choice.h"

#include <algorithm>

namespace talvok {

int choose_queue_family(const std::vector<QueueFamilyChoice>& families) {
  for (std::size_t i = 0; i < families.size(); ++i) {
    if (families[i].graphics && families[i].can_present) return static_cast<int>(i);
  }
  return -1;
}

int choose_device(const std::vector<DeviceChoice>& devices) {
  int chosen = -1;
  // Starting below the lowest score lets a device of score 0 win when nothing better is usable.
  int best = -1;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (choose_queue_family(devices[i].families) < 0) continue;
    const VkPhysicalDeviceType type = devices[i].type;
    const int score = type == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU ? 2 : type == VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU ? 1 : 0;
    if (score > best) {
      best = score;
      chosen = static_cast<int>(i);
    }
  }
  return chosen;
}

VkPresentModeKHR choose_present_mode(const std::vector<VkPresentModeKHR>& offered) {
  VkPresentModeKHR mode = VK_PRESENT_MODE_FIFO_KHR;
  // The last match wins, so mailbox stands last; FIFO needs no search because Vulkan requires
  // every surface to support it.
  for (const VkPresentModeKHR better : {VK_PRESENT_MODE_IMMEDIATE_KHR, VK_PRESENT_MODE_MAILBOX_KHR}) {
    if (std::find(offered.begin(), offered.end(), better) != offered.end()) mode = better;
  }
  return mode;
}

kelprun::u32 swapchain_image_count(kelprun::u32 minimum, kelprun::u32 maximum) {
  // A minimum of 2 gives 3, or 2 when the maximum is 2.
  const kelprun::u32 count = minimum + 1;
  return maximum != 0 ? std::min(count, maximum) : count;
}

kelprun::u64 host_buffer_size(kelprun::u64 needed) { return std::max<kelprun::u64>(needed + needed / 2, 65536); }

const char* present_mode_name(VkPresentModeKHR mode) {
  if (mode == VK_PRESENT_MODE_IMMEDIATE_KHR) return "immediate";
  if (mode == VK_PRESENT_MODE_MAILBOX_KHR) return "mailbox";
  return "fifo";
}

}  // namespace talvok
