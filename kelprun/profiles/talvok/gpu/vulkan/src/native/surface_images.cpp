/*
 * Keeps one GPU image per surface id in the shared VulkanState, making it on demand and remaking
 * it when its size or kind changes. Framebuffers, surface twins and descriptor sets refer to these
 * images, so removing a live one waits for the device first and takes the dependants down before
 * the image. A pointer handed out stays good until its surface is dropped or fails to be remade.
 */
#include "native/surface_images.h"

#include <vector>

#include "device/vulkan_support.h"
#include "native/msaa.h"
#include "native/surface_textures.h"
#include "native/native_pipelines.h"
#include "present/surface_source.h"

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
  // Indexing adds an empty entry for a new id, which is why a failed creation has to erase it
  // again.
  SurfaceImage& s = v.surfaces[id];
  if (s.image.image != VK_NULL_HANDLE && s.width == width && s.height == height && s.depth == depth) return &s;
  if (s.image.image != VK_NULL_HANDLE) {
    timed_device_wait();
    // All framebuffers go, not just those of this surface; the others have to be made again before
    // their next use.
    destroy_framebuffers();
    destroy_surface_twin(s);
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

void drop_surface_image(u32 id) {
  VulkanState& v = vulkan_state();
  if (!v.surfaces.contains(id)) return;
  timed_device_wait();
  for (auto it = v.framebuffers.begin(); it != v.framebuffers.end();) {
    // A key holds two surface ids, one in the upper and one in the lower 32 bits; a match in
    // either half removes the framebuffer.
    if (static_cast<u32>(it->first >> 32) != id && static_cast<u32>(it->first) != id) {
      ++it;
      continue;
    }
    vkDestroyFramebuffer(v.device, it->second, nullptr);
    it = v.framebuffers.erase(it);
  }
  std::vector<u32> gone{id};
  if (const auto depth = v.depth_of.find(id); depth != v.depth_of.end()) {
    // Only the depth image made for this surface goes with it: for colour id 0x04088000 that is
    // 0xD0088000. A depth surface with another id stays.
    if (depth->second == own_depth_id(id)) gone.push_back(depth->second);
    v.depth_of.erase(depth);
  }
  for (const u32 surface : gone) {
    if (const auto found = v.surfaces.find(surface); found != v.surfaces.end()) {
      destroy_surface_twin(found->second);
      destroy_image(found->second.image);
      v.surfaces.erase(found);
    }
  }
  if (v.shown_surface == id) v.shown_surface = 0;
}

void drop_surface_images() {
  VulkanState& v = vulkan_state();
  drop_surface_textures();
  if (v.surfaces.empty() && v.framebuffers.empty()) return;
  timed_device_wait();
  destroy_framebuffers();
  reset_surface_sets();
  for (auto& [id, s] : v.surfaces) {
    destroy_surface_twin(s);
    destroy_image(s.image);
  }
  v.surfaces.clear();
  if (v.depth_copy_pool != VK_NULL_HANDLE) vkResetDescriptorPool(v.device, v.depth_copy_pool, 0);
  v.depth_of.clear();
  v.shown_surface = 0;
}

}  // namespace talvok
