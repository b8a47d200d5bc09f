#include "native/surface_images.h"

#include "device/vulkan_support.h"
#include "native/native_pipelines.h"

namespace talvok {

namespace {

void destroy_framebuffers() {
  VulkanState& v = vulkan_state();
  for (auto& [key, framebuffer] : v.framebuffers) vkDestroyFramebuffer(v.device, framebuffer, nullptr);
  v.framebuffers.clear();
}

}  // namespace

SurfaceImage* get_surface_image(u32 id, int width, int height, bool depth) {
  VulkanState& v = vulkan_state();
  SurfaceImage& s = v.surfaces[id];
  if (s.image.image != VK_NULL_HANDLE && s.width == width && s.height == height && s.depth == depth) return &s;
  if (s.image.image != VK_NULL_HANDLE) {
    timed_device_wait();
    destroy_framebuffers();
    destroy_image(s.image);
  }
  s = SurfaceImage{};
  const VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                                  VK_IMAGE_USAGE_SAMPLED_BIT |
                                  (depth ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
  if (!create_surface_image(depth ? kNativeDepthFormat : kNativeColourFormat, width, height, usage,
                            depth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT, s.image, 1)) {
    destroy_image(s.image);
    v.surfaces.erase(id);
    return nullptr;
  }
  s.width = width;
  s.height = height;
  s.depth = depth;
  return &s;
}

void drop_surface_images() {
  VulkanState& v = vulkan_state();
  if (v.surfaces.empty() && v.framebuffers.empty()) return;
  timed_device_wait();
  destroy_framebuffers();
  for (auto& [id, s] : v.surfaces) destroy_image(s.image);
  v.surfaces.clear();
  v.depth_of.clear();
  v.shown_surface = 0;
}

}  // namespace talvok
