#pragma once
#include <vulkan/vulkan.h>

// The presenter's objects, made once at a start on a window, and the two images that follow
// their pictures' sizes.
namespace talvok {

bool create_vulkan_resources();
// (Re)makes the swapchain for the window's drawable size; false without an area.
bool create_swapchain();
bool create_picture_image(int width, int height);
bool upload_overlay(int width, int height);
void destroy_present_resources();
// Points a present descriptor set at an image in the shader-read layout.
void write_picture_set(VkDescriptorSet set, VkImageView view, VkSampler sampler);

}  // namespace talvok
