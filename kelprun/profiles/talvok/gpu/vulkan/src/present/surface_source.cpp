/*
 * Lets the present sample a rendered surface directly, through descriptor sets cached on the
 * surface itself. The sets come from one fixed-size pool made on first use. When a colour surface
 * finds the pool full, the pool is reset and the cached handles of all surfaces are cleared with
 * it, so a set is good only until the next reset.
 */
#include "present/surface_source.h"

#include "device/vulkan_support.h"
#include "present/present_resources.h"

namespace talvok {

namespace {

// A colour surface takes two sets and a depth surface one, so 32 colour surfaces alone fill the
// pool.
constexpr u32 kSurfaceSets = 64;

bool make_surface_pool() {
  VulkanState& v = vulkan_state();
  if (v.surface_pool != VK_NULL_HANDLE) return true;
  VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kSurfaceSets};
  VkDescriptorPoolCreateInfo pool{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  pool.maxSets = kSurfaceSets;
  pool.poolSizeCount = 1;
  pool.pPoolSizes = &size;
  const VkResult result = vkCreateDescriptorPool(v.device, &pool, nullptr, &v.surface_pool);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateDescriptorPool (surfaces)", result);
}

// The surface's first `count` present sets (nearest, then linear).
bool allocate_sets(SurfaceImage& s, u32 count) {
  VulkanState& v = vulkan_state();
  const VkDescriptorSetLayout layouts[2] = {v.present_set_layout, v.present_set_layout};
  VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  allocate.descriptorPool = v.surface_pool;
  allocate.descriptorSetCount = count;
  allocate.pSetLayouts = layouts;
  if (vkAllocateDescriptorSets(v.device, &allocate, s.present_sets.data()) != VK_SUCCESS) {
    // A null first set is how both lookups tell that a surface has no sets yet, so a failure must
    // leave the array cleared.
    s.present_sets = {};
    return false;
  }
  for (u32 i = 0; i < count; ++i) write_picture_set(s.present_sets[i], s.image.view, v.present_samplers[i]);
  return true;
}

}  // namespace

SurfaceImage* present_surface_source(const u32* pixels) {
  VulkanState& v = vulkan_state();
  // Compares the address, not the contents: the surface stands in only for the very buffer it was
  // shown with.
  if (v.shown_surface == 0 || pixels != v.shown_pixels) return nullptr;
  const auto found = v.surfaces.find(v.shown_surface);
  if (found == v.surfaces.end()) return nullptr;
  SurfaceImage& s = found->second;
  if (s.image.image == VK_NULL_HANDLE || s.layout == VK_IMAGE_LAYOUT_UNDEFINED || s.depth) return nullptr;
  if (s.present_sets[0] != VK_NULL_HANDLE) return &s;
  if (!make_surface_pool()) return nullptr;
  if (allocate_sets(s, 2)) return &s;
  // The pool is full of sets of surfaces shown before: they all go, and this one is made again.
  timed_device_wait();
  reset_surface_sets();
  return allocate_sets(s, 2) ? &s : nullptr;
}

SurfaceImage* present_depth_source(const SurfaceImage& colour) {
  VulkanState& v = vulkan_state();
  const auto depth_id = v.depth_of.find(v.shown_surface);
  if (depth_id == v.depth_of.end()) return nullptr;
  const auto found = v.surfaces.find(depth_id->second);
  if (found == v.surfaces.end()) return nullptr;
  SurfaceImage& s = found->second;
  if (!s.depth || s.image.image == VK_NULL_HANDLE || s.layout == VK_IMAGE_LAYOUT_UNDEFINED ||
      s.width != colour.width || s.height != colour.height) {
    return nullptr;
  }
  if (s.present_sets[0] != VK_NULL_HANDLE) return &s;
  // A full pool gives null here and no reset, which would free the sets that the colour surface
  // may have just received for this present.
  return make_surface_pool() && allocate_sets(s, 1) ? &s : nullptr;
}

void reset_surface_sets() {
  VulkanState& v = vulkan_state();
  if (v.surface_pool != VK_NULL_HANDLE) vkResetDescriptorPool(v.device, v.surface_pool, 0);
  for (auto& [id, s] : v.surfaces) s.present_sets = {};
}

}  // namespace talvok
