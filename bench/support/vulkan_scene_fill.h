#pragma once
// A draw scene's triangles drawn by the system's Vulkan device with plain Vulkan calls: an
// R8G8B8A8 target with D16 depth cleared to 0 at each frame, one pipeline (the scene's first
// state: its texture sampled bilinear with wrap, modulated by the tint, blended with source
// alpha over the target, depth GEQUAL and written), one submit and wait a frame. The device
// is the first CPU device the loader lists (VK_ICD_FILENAMES as the machine has it), or the
// first device; mesa's software device takes its thread count from LP_NUM_THREADS when the
// instance is made.
#include <vulkan/vulkan.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/draw_scene_file.h"

namespace vulkan_bench {

using kelprun::u32;
using kelprun::u8;

struct FillVertex {
  float place[4];  // x, y in target pixels, z 0 to 65535, 1/w
  float texel[2];
  float tint[4];  // 0 to 255
};

class VulkanSceneFill {
 public:
  // The scene at its size times scale on a device whose driver runs `threads` threads.
  // ok() tells whether it is ready; error() says why not.
  VulkanSceneFill(const test_support::DrawSceneFile& scene, int scale, int threads);
  ~VulkanSceneFill();
  VulkanSceneFill(const VulkanSceneFill&) = delete;
  VulkanSceneFill& operator=(const VulkanSceneFill&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& device_name() const { return device_name_; }

  // One frame's draws, submitted and waited for.
  bool draw_frame() { return submit(draw_); }
  // The target's pixels, R, G, B, A bytes a pixel, rows top first.
  std::vector<u8> read_target();

 private:
  bool check(VkResult result, const char* what);
  bool start_device(int threads);
  bool make_image(VkFormat format, VkImageUsageFlags usage, VkImageAspectFlags aspect, u32 w, u32 h, VkImage* image,
                  VkDeviceMemory* memory, VkImageView* view);
  bool make_buffer(VkDeviceSize size, VkBufferUsageFlags usage, VkBuffer* buffer, VkDeviceMemory* memory, void** mapped);
  bool allocate(const VkMemoryRequirements& needs, VkMemoryPropertyFlags wanted, VkDeviceMemory* memory);
  bool make_pipeline();
  bool record_setup(const std::vector<u32>& texels);
  bool record_draw();
  bool submit(VkCommandBuffer commands);
  VkShaderModule shader(const u32* code, std::size_t bytes);

  std::string error_;
  std::string device_name_;
  u32 width_ = 0, height_ = 0, texture_w_ = 0, texture_h_ = 0;
  std::vector<FillVertex> vertices_;
  VkInstance instance_ = VK_NULL_HANDLE;
  VkPhysicalDevice physical_ = VK_NULL_HANDLE;
  VkDevice device_ = VK_NULL_HANDLE;
  VkQueue queue_ = VK_NULL_HANDLE;
  u32 family_ = 0;
  VkImage colour_ = VK_NULL_HANDLE, depth_ = VK_NULL_HANDLE, texture_ = VK_NULL_HANDLE;
  VkDeviceMemory colour_memory_ = VK_NULL_HANDLE, depth_memory_ = VK_NULL_HANDLE, texture_memory_ = VK_NULL_HANDLE;
  VkImageView colour_view_ = VK_NULL_HANDLE, depth_view_ = VK_NULL_HANDLE, texture_view_ = VK_NULL_HANDLE;
  VkBuffer staging_ = VK_NULL_HANDLE, vertex_buffer_ = VK_NULL_HANDLE;
  VkDeviceMemory staging_memory_ = VK_NULL_HANDLE, vertex_memory_ = VK_NULL_HANDLE;
  void* staging_bytes_ = nullptr;
  VkSampler sampler_ = VK_NULL_HANDLE;
  VkDescriptorSetLayout set_layout_ = VK_NULL_HANDLE;
  VkDescriptorPool descriptor_pool_ = VK_NULL_HANDLE;
  VkDescriptorSet set_ = VK_NULL_HANDLE;
  VkPipelineLayout layout_ = VK_NULL_HANDLE;
  VkRenderPass render_pass_ = VK_NULL_HANDLE;
  VkFramebuffer framebuffer_ = VK_NULL_HANDLE;
  VkPipeline pipeline_ = VK_NULL_HANDLE;
  VkCommandPool command_pool_ = VK_NULL_HANDLE;
  VkCommandBuffer setup_ = VK_NULL_HANDLE, draw_ = VK_NULL_HANDLE, read_ = VK_NULL_HANDLE;
  VkFence fence_ = VK_NULL_HANDLE;
};

}  // namespace vulkan_bench
