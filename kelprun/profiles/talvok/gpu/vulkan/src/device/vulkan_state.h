#pragma once
#include <vulkan/vulkan.h>

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok::platform {
class HostWindow;
}

namespace talvok {

using kelprun::u8;

// A host-visible buffer that grows on demand; all zero when empty.
struct HostBuffer {
  VkBuffer buffer = VK_NULL_HANDLE;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  void* mapped = nullptr;
  u64 capacity = 0;
};

struct ImageRecord {
  VkImage image = VK_NULL_HANDLE;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  VkImageView view = VK_NULL_HANDLE;
};

// A rectangle of a surface in pixels; a width of 0 means the whole surface.
struct SurfaceArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const SurfaceArea&) const = default;
};

// A render-scale target on the GPU, with the multisampled twin its multisampled jobs draw into.
struct SurfaceImage {
  ImageRecord image;
  int width = 0;
  int height = 0;
  bool depth = false;
  VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
  ImageRecord twin;
  int twin_samples = 0;
  bool twin_holds = false;  // the twin holds the current picture inside twin_area
  bool twin_newer = false;  // depth only: the twin's depth is newer than the image's own
  SurfaceArea twin_area;
  VkImageLayout twin_layout = VK_IMAGE_LAYOUT_UNDEFINED;
  VkDescriptorSet twin_depth_set = VK_NULL_HANDLE;
  std::array<VkDescriptorSet, 2> present_sets{};  // sampled by the present, nearest and linear
};

// A sampled texture with one descriptor set per sampler index.
struct TextureImage {
  ImageRecord image;
  std::array<VkDescriptorSet, 16> sets{};
};

// Surface textures made in one GE frame, with the pool of their descriptor sets.
struct SurfaceTextureGeneration {
  std::vector<TextureImage> textures;  // ids are 1-based positions
  VkDescriptorPool pool = VK_NULL_HANDLE;
};

// A spare command set of the native path (the current one lives in VulkanState).
struct CommandSet {
  VkCommandBuffer commands = VK_NULL_HANDLE;
  VkFence fence = VK_NULL_HANDLE;
  HostBuffer colour_upload;
  HostBuffer depth_upload;
  HostBuffer vertices;
  HostBuffer texture_staging;
  u64 serial = 0;
};

struct CommandSlot {
  CommandSet set;
  bool busy = false;
};

// An asynchronous download of a colour surface; its command buffer and fence are made on first use.
struct ReadbackSlot {
  VkCommandBuffer commands = VK_NULL_HANDLE;
  VkFence fence = VK_NULL_HANDLE;
  HostBuffer buffer;
  bool busy = false;
  u64 bytes = 0;
};

struct PresentPicture {
  int width = 0;
  int height = 0;
  ImageRecord image;
  bool initialised = false;
  HostBuffer staging;
};

struct PresentOverlay {
  u64 version_uploaded = ~u64{0};
  int width = 0;
  int height = 0;
  ImageRecord image;
  HostBuffer staging;
  VkDescriptorSet set = VK_NULL_HANDLE;
  bool initialised = false;
};

// The bloom's two 240 x 136 ping-pong images and what draws into them.
struct BloomResources {
  VkRenderPass pass = VK_NULL_HANDLE;
  std::array<ImageRecord, 2> images{};
  std::array<VkFramebuffer, 2> framebuffers{};
  VkDescriptorPool pool = VK_NULL_HANDLE;
  std::array<VkDescriptorSet, 2> sets{};  // set i samples image i, linear
  VkPipeline pipeline = VK_NULL_HANDLE;
  bool ready = false;        // the pipeline exists
  bool initialised = false;  // both images have left the undefined layout
};

// Why native jobs were or were not drawn multisampled, and the depth copies from twins.
struct MsaaCounters {
  u64 drawn = 0;
  u64 not_cpu = 0;    // pixels brought from or taken to the CPU
  u64 not_twins = 0;  // the twins did not hold the picture
  u64 not_off = 0;    // MSAA off or Classic
  u64 depth_copies = 0;
};

// A texture of the 2D path (R8G8B8A8_UINT, fetched by integer coordinate) and its set.
struct BatchTexture {
  ImageRecord image;
  VkDescriptorSet set = VK_NULL_HANDLE;
};

// The 2D exact path's objects, made at start-up; the target and buffers grow on use.
struct BatchResources {
  bool ready = false;
  VkRenderPass pass = VK_NULL_HANDLE;
  VkDescriptorSetLayout set_layout = VK_NULL_HANDLE;
  VkDescriptorSetLayout texture_layout = VK_NULL_HANDLE;
  VkPipelineLayout layout = VK_NULL_HANDLE;
  VkPipeline pipeline = VK_NULL_HANDLE;
  VkDescriptorPool pool = VK_NULL_HANDLE;
  VkDescriptorPool texture_pool = VK_NULL_HANDLE;
  VkDescriptorSet set = VK_NULL_HANDLE;
  VkSampler sampler = VK_NULL_HANDLE;
  VkCommandBuffer commands = VK_NULL_HANDLE;
  VkFence fence = VK_NULL_HANDLE;
  int target_width = 0;
  int target_height = 0;
  ImageRecord target;
  VkFramebuffer framebuffer = VK_NULL_HANDLE;
  HostBuffer upload;
  HostBuffer download;
  HostBuffer primitives;
  HostBuffer rows;
  HostBuffer checkpoints;
  HostBuffer texture_staging;
  std::unordered_map<u64, BatchTexture> textures;  // by the host address of the texels
  BatchTexture blank;
  bool blank_uploaded = false;
};

// The renderer's one state. Every field is put back by vulkan_stop except those marked kept.
struct VulkanState {
  // Device and window.
  bool started = false;
  platform::HostWindow* window = nullptr;
  bool window_handed = false;  // the window's own renderer was dropped for the swapchain
  VkInstance instance = VK_NULL_HANDLE;
  VkDebugUtilsMessengerEXT messenger = VK_NULL_HANDLE;
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  VkPhysicalDevice physical_device = VK_NULL_HANDLE;
  std::string device_name;
  u32 queue_family = 0;
  VkDevice device = VK_NULL_HANDLE;
  VkQueue queue = VK_NULL_HANDLE;
  VkCommandPool command_pool = VK_NULL_HANDLE;
  bool depth_clamp = false;
  float device_max_anisotropy = 0;

  // Presenter.
  VkSurfaceFormatKHR surface_format{VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
  VkPresentModeKHR present_mode = VK_PRESENT_MODE_FIFO_KHR;
  VkSwapchainKHR swapchain = VK_NULL_HANDLE;
  VkExtent2D swapchain_extent{0, 0};
  std::vector<VkImage> swapchain_images;
  std::vector<VkImageView> swapchain_views;
  std::vector<VkFramebuffer> swapchain_framebuffers;
  bool swapchain_transfer_src = false;
  VkRenderPass present_pass = VK_NULL_HANDLE;
  VkCommandBuffer present_commands = VK_NULL_HANDLE;
  VkSemaphore image_available = VK_NULL_HANDLE;
  VkSemaphore render_finished = VK_NULL_HANDLE;
  VkFence present_fence = VK_NULL_HANDLE;
  VkDescriptorSetLayout present_set_layout = VK_NULL_HANDLE;
  VkDescriptorPool present_pool = VK_NULL_HANDLE;
  std::array<VkDescriptorSet, 2> picture_sets{};
  std::array<VkSampler, 2> present_samplers{};
  VkPipelineLayout present_layout = VK_NULL_HANDLE;
  VkPipeline present_pipeline = VK_NULL_HANDLE;
  VkPipeline overlay_pipeline = VK_NULL_HANDLE;
  PresentPicture picture;
  PresentOverlay overlay;
  BloomResources bloom;
  u64 frames_presented = 0;
  u64 swapchains_made = 0;
  u64 frames_not_shown = 0;
  bool device_lost = false;  // a call answered VK_ERROR_DEVICE_LOST: nothing will work again
  const u32* overlay_pixels = nullptr;
  int overlay_width = 0;
  int overlay_height = 0;
  u64 overlay_version = 0;
  VkDescriptorPool surface_pool = VK_NULL_HANDLE;  // the surfaces' present sets
  u32 shown_surface = 0;
  const u32* shown_pixels = nullptr;
  u32 present_index = 0;
  bool timestamps_pending = false;
  int timestamps_row = 0;  // 1 when the pending picture ran the graphics passes
  VkQueryPool timestamp_pool = VK_NULL_HANDLE;
  float timestamp_period = 0;

  // Settings copied in.
  GraphicsSettings graphics;  // kept
  bool host_screen = false;
  bool alt_art = false;
  int msaa_samples = 1;
  bool anisotropic_on = false;
  int upscale_factor = 1;                   // kept
  u64 texture_budget = 512ull * 1048576;    // kept

  BatchResources batch;  // the 2D exact path

  // Native path.
  bool native_ready = false;
  std::map<u32, SurfaceImage> surfaces;
  std::map<u64, VkFramebuffer> framebuffers;  // colour id << 32 | depth id
  std::map<u32, u32> depth_of;
  std::unordered_map<u32, VkPipeline> pipelines;
  VkRenderPass native_pass = VK_NULL_HANDLE;
  VkDescriptorSetLayout native_set_layout = VK_NULL_HANDLE;
  VkPipelineLayout native_layout = VK_NULL_HANDLE;
  VkShaderModule native_vertex = VK_NULL_HANDLE;
  VkShaderModule native_fragment = VK_NULL_HANDLE;
  VkDescriptorPool kept_pool = VK_NULL_HANDLE;
  VkDescriptorPool transient_pool = VK_NULL_HANDLE;
  std::array<VkSampler, 16> native_samplers{};
  float max_anisotropy = 0;
  CommandSet current;  // native_commands, native_fence and their buffers
  HostBuffer colour_download;
  HostBuffer depth_download;
  std::array<CommandSlot, 3> command_slots{};
  std::array<ReadbackSlot, 4> readback_slots{};
  u64 last_serial = 0;
  std::unordered_map<const u32*, TextureImage> kept_textures;
  TextureImage blank_texture;
  bool blank_uploaded = false;
  u64 kept_bytes = 0;
  u64 textures_enlarged = 0;
  u64 budget_passes = 0;

  // Surface textures: [0] the current generation, [1] the older one, retired at the next
  // frame end once every submission up to older_serial has finished.
  std::array<SurfaceTextureGeneration, 2> generations{};
  u64 older_serial = 0;

  // Multisampling.
  int msaa_max = 1;
  int current_samples = 1;
  std::array<VkRenderPass, 2> msaa_passes{};  // 2 and 4 samples
  std::map<u64, VkFramebuffer> msaa_framebuffers;  // colour id << 32 | depth id
  std::unordered_map<u32, VkPipeline> msaa_pipelines;
  VkRenderPass depth_copy_pass = VK_NULL_HANDLE;
  VkPipelineLayout depth_copy_layout = VK_NULL_HANDLE;
  VkPipeline depth_copy_pipeline = VK_NULL_HANDLE;
  VkShaderModule depth_copy_fragment = VK_NULL_HANDLE;
  VkDescriptorPool depth_copy_pool = VK_NULL_HANDLE;
  std::map<u32, VkFramebuffer> depth_copy_framebuffers;
  MsaaCounters msaa;

  VulkanCounters counters;  // kept
};

// The values outside the reset: timing totals, wait counters, the pending submission.
struct VulkanKept {
  std::atomic<u64> fence_wait_time{0};
  std::atomic<u64> native_job_time{0};
  std::atomic<u64> present_time{0};
  u64 jobs_not_waited = 0;
  u64 jobs_waited_later = 0;
  u64 late_wait_time = 0;
  bool job_pending = false;
};

VulkanState& vulkan_state();
VulkanKept& vulkan_kept();
std::recursive_mutex& vulkan_mutex();
// A fresh state that keeps the values a stop keeps.
void reset_vulkan_state();
// Everything, the kept values too (tests).
void reset_vulkan_kept_for_tests();
u64 vulkan_frame_number();
// Whether the last frame drew the alternate art's light pictures (false without a source).
bool vulkan_light_frame();

}  // namespace talvok
