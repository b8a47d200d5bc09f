#pragma once
#include <vulkan/vulkan.h>

#include <atomic>
#include <chrono>

#include "device/vulkan_state.h"

// The small routines every part of the renderer uses: the failure line, memory, buffers,
// images, waits. None of them waits for the device unless it says so.
namespace talvok {

// "[vulkan] <call> failed (<code>)"; false.
bool report_vulkan_failure(const char* call, VkResult code);
// The lowest memory type allowed by the bits with all the flags; 0xFFFFFFFF when none.
u32 find_memory_type(u32 type_bits, VkMemoryPropertyFlags required);

// The three messages of an image's creation, allocation and view.
struct ImageMessages {
  const char* create;
  const char* allocate;
  const char* view;
};
inline constexpr ImageMessages kPlainImageMessages{"vkCreateImage (2D)", "vkAllocateMemory (2D image)",
                                                   "vkCreateImageView (2D)"};
inline constexpr ImageMessages kNativeImageMessages{"vkCreateImage (native)", "vkAllocateMemory (native image)",
                                                    "vkCreateImageView (native)"};

// No message on failure (a multisampled twin that cannot be made is simply not used).
inline constexpr ImageMessages kQuietImageMessages{nullptr, nullptr, nullptr};

// A 2D device-local image with a view of the aspect.
bool create_image(VkFormat format, int width, int height, VkImageUsageFlags usage, VkImageAspectFlags aspect,
                  u32 mip_levels, const ImageMessages& messages, ImageRecord& out,
                  VkSampleCountFlagBits samples = VK_SAMPLE_COUNT_1_BIT);
bool create_surface_image(VkFormat format, int width, int height, VkImageUsageFlags usage, VkImageAspectFlags aspect,
                          ImageRecord& out, u32 mip_levels);
void destroy_image(ImageRecord& image);

// Grows the buffer to host_buffer_size(bytes) when it holds less; mapped whole.
bool ensure_host_buffer(HostBuffer& buffer, u64 bytes, VkBufferUsageFlags usage, bool prefer_cached);
// A buffer of exactly `bytes`, host-visible and coherent, mapped whole.
bool create_exact_host_buffer(HostBuffer& buffer, u64 bytes, VkBufferUsageFlags usage, const char* create,
                              const char* allocate, const char* map);
void destroy_host_buffer(HostBuffer& buffer);

// A framebuffer of the pass over the views, width x height, one layer; null when it cannot be
// made (the code in `result` when given).
VkFramebuffer create_framebuffer(VkRenderPass pass, const VkImageView* views, u32 count, int width, int height,
                                 VkResult* result = nullptr);

VkShaderModule make_shader_module(const u32* code, std::size_t bytes);

// Waits without limit; the time goes to the fence wait total.
VkResult timed_fence_wait(VkFence fence);
void timed_device_wait();

inline u64 nanoseconds_since(std::chrono::steady_clock::time_point start) {
  return static_cast<u64>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
}

// Adds the scope's time to a total.
class ScopeTimer {
 public:
  explicit ScopeTimer(std::atomic<u64>& total) : total_(total) {}
  ~ScopeTimer() { total_ += nanoseconds_since(start_); }
  ScopeTimer(const ScopeTimer&) = delete;
  ScopeTimer& operator=(const ScopeTimer&) = delete;

 private:
  std::atomic<u64>& total_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// One image barrier, all commands to all commands, memory read and write.
void image_barrier(VkCommandBuffer commands, VkImage image, VkImageAspectFlags aspect, VkImageLayout from,
                   VkImageLayout to, u32 base_level = 0, u32 levels = 1);
// Moves a surface to a layout, keeping or discarding its contents; nothing when it is there.
// A depth surface whose twin is newer gets the twin's depth copied in first when kept.
void surface_layout_change(VkCommandBuffer commands, SurfaceImage& surface, VkImageLayout layout, bool keep);

// A surface's tracked layout as it was before commands were recorded for it: put back when their
// submission fails, so that the next commands start from the layout the image really has.
class SurfaceLayoutBefore {
 public:
  explicit SurfaceLayoutBefore(SurfaceImage* surface)
      : surface_(surface),
        layout_(surface != nullptr ? surface->layout : VK_IMAGE_LAYOUT_UNDEFINED),
        twin_newer_(surface != nullptr && surface->twin_newer) {}
  void restore() const {
    if (surface_ == nullptr) return;
    surface_->layout = layout_;
    surface_->twin_newer = twin_newer_;
  }

 private:
  SurfaceImage* surface_;
  VkImageLayout layout_;
  bool twin_newer_;
};

}  // namespace talvok
