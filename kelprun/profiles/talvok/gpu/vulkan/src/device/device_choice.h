#pragma once
#include <vulkan/vulkan.h>

#include <vector>

#include "kelprun/types.h"

// The start-up's choices, apart from the device so that tables of cases can test them.
namespace talvok {

struct QueueFamilyChoice {
  bool graphics = false;
  bool can_present = false;  // without a surface every family can
};

struct DeviceChoice {
  VkPhysicalDeviceType type = VK_PHYSICAL_DEVICE_TYPE_OTHER;
  std::vector<QueueFamilyChoice> families;
};

// The first family with graphics that can present; -1 when none.
int choose_queue_family(const std::vector<QueueFamilyChoice>& families);
// The device with a usable family and the best score (discrete 2, integrated 1, other 0); the
// earlier one among equals; -1 when none.
int choose_device(const std::vector<DeviceChoice>& devices);
// Mailbox when offered, else immediate when offered, else FIFO.
VkPresentModeKHR choose_present_mode(const std::vector<VkPresentModeKHR>& offered);
// One more than the minimum, capped at the maximum when there is one (not 0).
kelprun::u32 swapchain_image_count(kelprun::u32 minimum, kelprun::u32 maximum);
// What a host buffer grows to: half again what is needed, 64 KiB at least.
kelprun::u64 host_buffer_size(kelprun::u64 needed);
// The word of the start line: "immediate", "mailbox" or "fifo".
const char* present_mode_name(VkPresentModeKHR mode);

}  // namespace talvok
