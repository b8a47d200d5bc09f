/*
 * Creates and frees the images, buffers, framebuffers and shader modules of the renderer, times
 * its waits, and records image layout changes. The functions find the device through
 * vulkan_state(), so it must exist before they run, and they take no lock themselves. Images and
 * host buffers go the same way: create the object, ask what memory it needs, pick a type,
 * allocate, bind, then make the view or the mapping. Handles go straight into the caller's record,
 * so a failure half way leaves a partly filled record that the matching destroy function can take
 * apart.
 */
#include "device/vulkan_support.h"

#include <cstdio>

#include "device/device_choice.h"
#include "native/msaa.h"

namespace talvok {

// The constant false lets a caller fail with a single return statement. The flush puts the line
// out at once, even if the process ends abruptly afterwards. A lost device is remembered in the
// shared state and stays set until that state is reset.
bool report_vulkan_failure(const char* call, VkResult code) {
  std::printf("[vulkan] %s failed (%d)\n", call, static_cast<int>(code));
  std::fflush(stdout);
  if (code == VK_ERROR_DEVICE_LOST) vulkan_state().device_lost = true;
  return false;
}

// Bit i of type_bits stands for memory type i. With type_bits 0b0110 and the flags present on
// types 0 and 2, type 0 is masked out and the answer is 2. A type may have more flags than
// required, but not fewer.
u32 find_memory_type(u32 type_bits, VkMemoryPropertyFlags required) {
  VkPhysicalDeviceMemoryProperties properties;
  vkGetPhysicalDeviceMemoryProperties(vulkan_state().physical_device, &properties);
  for (u32 i = 0; i < properties.memoryTypeCount; ++i) {
    if ((type_bits & (1u << i)) != 0 && (properties.memoryTypes[i].propertyFlags & required) == required) return i;
  }
  return 0xFFFFFFFF;
}

namespace {

// Allocates memory of a fitting type for the requirements; a missing type fails like an
// allocation.
VkResult allocate_memory(const VkMemoryRequirements& needs, VkMemoryPropertyFlags flags, VkDeviceMemory& memory) {
  // The sentinel has to be caught here, because it is not a valid memoryTypeIndex. The size comes
  // from the requirements, which can be larger than what the image or buffer was asked to hold.
  const u32 type = find_memory_type(needs.memoryTypeBits, flags);
  if (type == 0xFFFFFFFF) return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
  allocate.allocationSize = needs.size;
  allocate.memoryTypeIndex = type;
  return vkAllocateMemory(vulkan_state().device, &allocate, nullptr, &memory);
}

}  // namespace

namespace {

// Reports the failure when the image's messages name the calls; quietly false otherwise.
bool image_failure(const char* call, VkResult code) {
  // The short circuit also keeps a null name away from the %s of the failure line.
  return call != nullptr && report_vulkan_failure(call, code);
}

}  // namespace

// Fills out step by step and frees nothing on failure, so the caller passes what is left to
// destroy_image. Pass an empty record: handles already in it would be overwritten without being
// freed.
bool create_image(VkFormat format, int width, int height, VkImageUsageFlags usage, VkImageAspectFlags aspect,
                  u32 mip_levels, const ImageMessages& messages, ImageRecord& out, VkSampleCountFlagBits samples) {
  const VkDevice device = vulkan_state().device;
  VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
  info.imageType = VK_IMAGE_TYPE_2D;
  info.format = format;
  info.extent = {static_cast<u32>(width), static_cast<u32>(height), 1};
  info.mipLevels = mip_levels;
  info.arrayLayers = 1;
  info.samples = samples;
  info.tiling = VK_IMAGE_TILING_OPTIMAL;
  info.usage = usage;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  VkResult result = vkCreateImage(device, &info, nullptr, &out.image);
  if (result != VK_SUCCESS) return image_failure(messages.create, result);
  VkMemoryRequirements needs;
  vkGetImageMemoryRequirements(device, out.image, &needs);
  result = allocate_memory(needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, out.memory);
  if (result != VK_SUCCESS) return image_failure(messages.allocate, result);
  // Memory must be bound before a view of the image can be created.
  vkBindImageMemory(device, out.image, out.memory, 0);
  VkImageViewCreateInfo view{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
  view.image = out.image;
  view.viewType = VK_IMAGE_VIEW_TYPE_2D;
  view.format = format;
  view.subresourceRange = {aspect, 0, mip_levels, 0, 1};
  result = vkCreateImageView(device, &view, nullptr, &out.view);
  return result == VK_SUCCESS || image_failure(messages.view, result);
}

bool create_surface_image(VkFormat format, int width, int height, VkImageUsageFlags usage, VkImageAspectFlags aspect,
                          ImageRecord& out, u32 mip_levels) {
  return create_image(format, width, height, usage, aspect, mip_levels, kNativeImageMessages, out);
}

// Goes from the view to the image to its memory, the reverse of creation. The null checks accept a
// record that was only partly built, and clearing it makes a second call do nothing. There is no
// wait here, so the GPU must have finished with the image.
void destroy_image(ImageRecord& image) {
  const VkDevice device = vulkan_state().device;
  if (image.view != VK_NULL_HANDLE) vkDestroyImageView(device, image.view, nullptr);
  if (image.image != VK_NULL_HANDLE) vkDestroyImage(device, image.image, nullptr);
  if (image.memory != VK_NULL_HANDLE) vkFreeMemory(device, image.memory, nullptr);
  image = ImageRecord{};
}

namespace {

bool make_host_buffer(HostBuffer& buffer, u64 bytes, VkBufferUsageFlags usage, bool prefer_cached,
                      const char* create, const char* allocate, const char* map) {
  const VkDevice device = vulkan_state().device;
  VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
  info.size = bytes;
  info.usage = usage;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  VkResult result = vkCreateBuffer(device, &info, nullptr, &buffer.buffer);
  if (result != VK_SUCCESS) return report_vulkan_failure(create, result);
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(device, buffer.buffer, &needs);
  const VkMemoryPropertyFlags coherent = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  // Starts as a failure so that the plain attempt below runs when cached memory is not wanted. The
  // same test makes it the fallback when no cached type fits or its allocation fails. Both
  // attempts ask for coherent memory, so CPU writes need no explicit flush.
  result = VK_ERROR_OUT_OF_DEVICE_MEMORY;
  if (prefer_cached) result = allocate_memory(needs, coherent | VK_MEMORY_PROPERTY_HOST_CACHED_BIT, buffer.memory);
  if (result != VK_SUCCESS) result = allocate_memory(needs, coherent, buffer.memory);
  if (result != VK_SUCCESS) return report_vulkan_failure(allocate, result);
  vkBindBufferMemory(device, buffer.buffer, buffer.memory, 0);
  result = vkMapMemory(device, buffer.memory, 0, VK_WHOLE_SIZE, 0, &buffer.mapped);
  if (result != VK_SUCCESS) return report_vulkan_failure(map, result);
  // Set last, so a buffer that failed half way still has capacity 0 and the next
  // ensure_host_buffer for at least one byte rebuilds it.
  buffer.capacity = bytes;
  return true;
}

}  // namespace

// A buffer that is large enough comes back untouched, without comparing usage or prefer_cached, so
// ask for a given buffer with the same usage each time. Growing replaces it: the old contents are
// lost, the mapped pointer changes, and commands still in flight must not be using it.
bool ensure_host_buffer(HostBuffer& buffer, u64 bytes, VkBufferUsageFlags usage, bool prefer_cached) {
  if (buffer.buffer != VK_NULL_HANDLE && buffer.capacity >= bytes) return true;
  destroy_host_buffer(buffer);
  return make_host_buffer(buffer, host_buffer_size(bytes), usage, prefer_cached, "vkCreateBuffer (2D)",
                          "vkAllocateMemory (2D buffer)", "vkMapMemory (2D buffer)");
}

// Rebuilds on each call, even when the size is unchanged, so pointers taken from mapped earlier
// are no longer valid.
bool create_exact_host_buffer(HostBuffer& buffer, u64 bytes, VkBufferUsageFlags usage, const char* create,
                              const char* allocate, const char* map) {
  destroy_host_buffer(buffer);
  return make_host_buffer(buffer, bytes, usage, false, create, allocate, map);
}

void destroy_host_buffer(HostBuffer& buffer) {
  const VkDevice device = vulkan_state().device;
  if (buffer.mapped != nullptr) vkUnmapMemory(device, buffer.memory);
  if (buffer.buffer != VK_NULL_HANDLE) vkDestroyBuffer(device, buffer.buffer, nullptr);
  if (buffer.memory != VK_NULL_HANDLE) vkFreeMemory(device, buffer.memory, nullptr);
  buffer = HostBuffer{};
}

// Prints nothing on failure; a caller that wants a message takes the code from result, which is
// written on success too. The views must be in the order of the pass's attachments.
VkFramebuffer create_framebuffer(VkRenderPass pass, const VkImageView* views, u32 count, int width, int height,
                                 VkResult* result) {
  VkFramebufferCreateInfo info{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
  info.renderPass = pass;
  info.attachmentCount = count;
  info.pAttachments = views;
  info.width = static_cast<u32>(width);
  info.height = static_cast<u32>(height);
  info.layers = 1;
  VkFramebuffer framebuffer = VK_NULL_HANDLE;
  const VkResult code = vkCreateFramebuffer(vulkan_state().device, &info, nullptr, &framebuffer);
  if (result != nullptr) *result = code;
  return code == VK_SUCCESS ? framebuffer : VK_NULL_HANDLE;
}

// The size is in bytes, not in words: 10 words of SPIR-V are 40. Failure is silent and shows only
// as a null handle.
VkShaderModule make_shader_module(const u32* code, std::size_t bytes) {
  VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
  info.codeSize = bytes;
  info.pCode = code;
  VkShaderModule module = VK_NULL_HANDLE;
  if (vkCreateShaderModule(vulkan_state().device, &info, nullptr, &module) != VK_SUCCESS) return VK_NULL_HANDLE;
  return module;
}

// The timer's destructor runs after the wait has returned, so the whole wait is counted, whatever
// its result. The fence is left signalled for the caller to reset.
VkResult timed_fence_wait(VkFence fence) {
  ScopeTimer timer(vulkan_kept().fence_wait_time);
  return vkWaitForFences(vulkan_state().device, 1, &fence, VK_TRUE, UINT64_MAX);
}

void timed_device_wait() {
  ScopeTimer timer(vulkan_kept().fence_wait_time);
  vkDeviceWaitIdle(vulkan_state().device);
}

void image_barrier(VkCommandBuffer commands, VkImage image, VkImageAspectFlags aspect, VkImageLayout from,
                   VkImageLayout to, u32 base_level, u32 levels) {
  VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
  const VkAccessFlags both = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
  // Coming from the undefined layout the old contents are dropped, so there are no earlier writes
  // to make available; the stage masks still keep the commands in order.
  barrier.srcAccessMask = from == VK_IMAGE_LAYOUT_UNDEFINED ? 0 : both;
  barrier.dstAccessMask = both;
  barrier.oldLayout = from;
  barrier.newLayout = to;
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = image;
  barrier.subresourceRange = {aspect, base_level, levels, 0, 1};
  vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr,
                       0, nullptr, 1, &barrier);
  ++vulkan_state().counters.barriers;
}

void surface_layout_change(VkCommandBuffer commands, SurfaceImage& surface, VkImageLayout layout, bool keep) {
  // A depth image whose twin drew last is stale: kept contents come from the twin first, even
  // when the image is already in the asked layout.
  // Discarded contents make the twin's depth moot as well.
  if (surface.twin_newer) {
    // Cleared before the copy, so a layout change of this surface made during the copy would not
    // start another one.
    surface.twin_newer = false;
    if (keep) copy_depth_from_twin(commands, surface);
  }
  // Tested after the copy, so it sees the layout the copy left behind. Discarding records a
  // barrier even when the layout already matches, going from undefined to that same layout.
  if (surface.layout == layout && keep) return;
  const VkImageAspectFlags aspect = surface.depth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
  image_barrier(commands, surface.image.image, aspect, keep ? surface.layout : VK_IMAGE_LAYOUT_UNDEFINED, layout);
  // This is the layout once the recorded commands have run, not the one the image has now. If
  // their submission fails, SurfaceLayoutBefore must put the old value back.
  surface.layout = layout;
}

}  // namespace talvok
