/*
 * Holds copied surfaces in two lists, where entry 0 takes new textures and entry 1 holds those of
 * the frame before. A frame end waits for the submissions that could read the older list, frees it
 * and swaps the two. Submission serials tie this to the fences: older_serial records how far that
 * wait must go. The descriptor pools are made once and reset along with their list.
 */
#include "native/surface_textures.h"

#include "device/vulkan_support.h"

namespace talvok {

namespace {

constexpr u32 kGenerationSets = 256;

void destroy_generation(SurfaceTextureGeneration& g) {
  for (TextureImage& t : g.textures) destroy_image(t.image);
  g.textures.clear();
  if (g.pool != VK_NULL_HANDLE) vkResetDescriptorPool(vulkan_state().device, g.pool, 0);
}

// Waits for every submission with a serial up to the given one.
void wait_serials_up_to(u64 serial) {
  VulkanState& v = vulkan_state();
  VulkanKept& k = vulkan_kept();
  // The current command set is checked apart from the slots, since job_pending and not a busy flag
  // says whether it is running.
  if (k.job_pending && v.current.serial <= serial) {
    timed_fence_wait(v.current.fence);
    k.job_pending = false;
  }
  for (CommandSlot& slot : v.command_slots) {
    if (!slot.busy || slot.set.serial > serial) continue;
    timed_fence_wait(slot.set.fence);
    slot.busy = false;
  }
}

}  // namespace

bool create_generation_pools() {
  VulkanState& v = vulkan_state();
  for (SurfaceTextureGeneration& g : v.generations) {
    const VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kGenerationSets};
    VkDescriptorPoolCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
    info.maxSets = kGenerationSets;
    info.poolSizeCount = 1;
    info.pPoolSizes = &size;
    const VkResult result = vkCreateDescriptorPool(v.device, &info, nullptr, &g.pool);
    if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateDescriptorPool (framebuffer copies)", result);
  }
  return true;
}

int add_surface_texture(const TextureImage& texture) {
  std::vector<TextureImage>& list = vulkan_state().generations[0].textures;
  list.push_back(texture);
  // Ids count from one, so the first texture gets 1 and 0 stays free to mean none.
  return static_cast<int>(list.size());
}

TextureImage* surface_texture(u32 id) {
  std::vector<TextureImage>& list = vulkan_state().generations[0].textures;
  // The pointer leads into a vector, so the next add_surface_texture may leave it dangling.
  return id >= 1 && id <= list.size() ? &list[id - 1] : nullptr;
}

void end_surface_texture_frame() {
  VulkanState& v = vulkan_state();
  SurfaceTextureGeneration& older = v.generations[1];
  if (!older.textures.empty()) {
    wait_serials_up_to(v.older_serial);
    destroy_generation(older);
  }
  std::swap(v.generations[0], v.generations[1]);
  // With last_serial at 12 here, the next frame end waits for serials up to 12 and not for 13 and
  // later; those cannot look these textures up, as ids resolve only in entry 0.
  v.older_serial = v.last_serial;
}

void drop_surface_textures() {
  VulkanState& v = vulkan_state();
  if (v.generations[0].textures.empty() && v.generations[1].textures.empty()) return;
  timed_device_wait();
  for (SurfaceTextureGeneration& g : v.generations) destroy_generation(g);
}

void destroy_surface_textures() {
  VulkanState& v = vulkan_state();
  for (SurfaceTextureGeneration& g : v.generations) {
    for (TextureImage& t : g.textures) destroy_image(t.image);
    g.textures.clear();
    if (g.pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(v.device, g.pool, nullptr);
    g.pool = VK_NULL_HANDLE;
  }
}

}  // namespace talvok
