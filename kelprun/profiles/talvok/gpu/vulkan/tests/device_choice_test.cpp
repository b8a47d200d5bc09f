/*
 * Table-driven checks of the functions that pick a queue family, a device, a present mode, a
 * swapchain image count and a host buffer size. They work on plain values, so no Vulkan instance
 * or device is created.
 */
#include "device/device_choice.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// The first flag is graphics and the second is presenting, so kComputeOnly can present but cannot
// draw.
constexpr QueueFamilyChoice kGraphicsPresent{true, true};
constexpr QueueFamilyChoice kGraphicsOnly{true, false};
constexpr QueueFamilyChoice kComputeOnly{false, true};

TEST(DeviceChoice, TheFirstFamilyWithGraphicsThatPresentsIsTheDevicesFamily) {
  struct Case {
    std::vector<QueueFamilyChoice> families;
    int family;
  };
  // Both abilities must belong to one family: a presenting family next to a graphics-only one
  // still gives -1.
  const Case cases[] = {
      {{kGraphicsPresent, kGraphicsPresent}, 0},
      {{kGraphicsOnly, kGraphicsPresent}, 1},  // the first graphics family cannot present
      {{kComputeOnly, kGraphicsOnly}, -1},
      {{}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_queue_family(c.families), c.family);
}

TEST(DeviceChoice, DiscreteBeatsIntegratedAndTheEarlierWinsAmongEquals) {
  const auto integrated = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU;
  const auto discrete = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
  const auto cpu = VK_PHYSICAL_DEVICE_TYPE_CPU;
  struct Case {
    std::vector<DeviceChoice> devices;
    int chosen;
  };
  // Usability comes before type: a discrete device without a usable family loses to a CPU device
  // that has one, and -1 means no device will do.
  const Case cases[] = {
      {{{integrated, {kGraphicsPresent}}, {discrete, {kGraphicsPresent}}}, 1},
      {{{discrete, {kGraphicsPresent}}, {discrete, {kGraphicsPresent}}}, 0},
      {{{cpu, {kGraphicsPresent}}, {integrated, {kGraphicsPresent}}}, 1},
      {{{cpu, {kGraphicsPresent}}, {cpu, {kGraphicsPresent}}}, 0},
      {{{discrete, {kGraphicsOnly}}, {cpu, {kGraphicsPresent}}}, 1},  // no family can present
      {{{discrete, {kComputeOnly}}}, -1},
      {{}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(choose_device(c.devices), c.chosen);
}

TEST(DeviceChoice, MailboxOverImmediateOverFifo) {
  struct Case {
    std::vector<VkPresentModeKHR> offered;
    VkPresentModeKHR mode;
    const char* name;
  };
  // The order of the offer does not matter. The last case expects FIFO although it is not offered,
  // as Vulkan requires surfaces to support it.
  const Case cases[] = {
      {{VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_MAILBOX_KHR}, VK_PRESENT_MODE_MAILBOX_KHR, "mailbox"},
      {{VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR}, VK_PRESENT_MODE_IMMEDIATE_KHR, "immediate"},
      {{VK_PRESENT_MODE_MAILBOX_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR}, VK_PRESENT_MODE_MAILBOX_KHR, "mailbox"},
      {{VK_PRESENT_MODE_FIFO_KHR}, VK_PRESENT_MODE_FIFO_KHR, "fifo"},
      {{VK_PRESENT_MODE_FIFO_RELAXED_KHR}, VK_PRESENT_MODE_FIFO_KHR, "fifo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_present_mode(c.offered), c.mode);
    EXPECT_STREQ(present_mode_name(choose_present_mode(c.offered)), c.name);
  }
  EXPECT_STREQ(present_mode_name(VK_PRESENT_MODE_FIFO_RELAXED_KHR), "fifo");
}

TEST(DeviceChoice, ImageCountIsOneAboveTheMinimumWithinTheMaximum) {
  struct Case {
    u32 minimum, maximum, count;
  };
  // A maximum of 0 is Vulkan's way of saying no limit, so {2, 0} gives 3, while {2, 2} is held at
  // 2.
  const Case cases[] = {{2, 0, 3}, {2, 2, 2}, {2, 8, 3}, {1, 0, 2}, {3, 3, 3}};
  for (const Case& c : cases) EXPECT_EQ(swapchain_image_count(c.minimum, c.maximum), c.count) << c.minimum << " " << c.maximum;
}

TEST(DeviceChoice, HostBuffersGrowByHalfAgainWithSixtyFourKibibytesAtLeast) {
  struct Case {
    u64 needed, size;
  };
  // These sit on both sides of the floor: 43691 + 21845 is exactly 65536 with the half rounded
  // down, and 43692 + 21846 is 65538, the first size above it.
  const Case cases[] = {{0, 65536}, {1000, 65536}, {43690, 65536}, {43691, 65536}, {43692, 65538}, {100000, 150000}, {150000, 225000}};
  for (const Case& c : cases) EXPECT_EQ(host_buffer_size(c.needed), c.size) << c.needed;
}

}  // namespace
}  // namespace talvok
