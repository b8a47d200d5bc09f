/*
 * Records and submits copies of a drawn surface to another surface, to host memory or to a sampled
 * texture. copy_surface_image and download_surface borrow the current command set and wait for its
 * fence before they return. A readback runs on its slot's own commands and fence, and the slot
 * stays taken from start_surface_readback until finish_surface_readback. surface_as_texture leaves
 * the current set running under a new serial and hands the texture to the current generation.
 */
#include "native/surface_transfers.h"

#include <cstring>

#include "device/injected_failure.h"
#include "device/vulkan_support.h"
#include "native/native_pipelines.h"
#include "native/surface_images.h"
#include "native/surface_textures.h"

namespace talvok {

namespace {

// A surface that can be read: it exists, has an image and was written at least once.
SurfaceImage* drawn_surface(u32 id) {
  VulkanState& v = vulkan_state();
  const auto found = v.surfaces.find(id);
  if (found == v.surfaces.end() || found->second.image.image == VK_NULL_HANDLE) return nullptr;
  // A depth image only its twin has drawn into is drawn: reading it copies the twin's depth in.
  if (found->second.layout == VK_IMAGE_LAYOUT_UNDEFINED && !found->second.twin_newer) return nullptr;
  return &found->second;
}

// Two bytes per pixel: 480 x 272 gives 261120. Widening before the multiplication keeps it from
// overflowing an int.
u64 surface_bytes(const SurfaceImage& s) { return static_cast<u64>(s.width) * static_cast<u64>(s.height) * 2; }

VkImageAspectFlags aspect_of(const SurfaceImage& s) {
  return s.depth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

// The whole image into the buffer, the surface left readable for the next job.
void record_download(VkCommandBuffer c, SurfaceImage& s, VkBuffer buffer) {
  surface_layout_change(c, s, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, true);
  // Row length and image height stay 0, which Vulkan reads as tightly packed rows, so the pixels
  // arrive with no padding between lines.
  VkBufferImageCopy copy{};
  copy.imageSubresource = {aspect_of(s), 0, 0, 1};
  copy.imageExtent = {static_cast<u32>(s.width), static_cast<u32>(s.height), 1};
  vkCmdCopyImageToBuffer(c, s.image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &copy);
}

// The command buffer must not be running on the device, as the reset throws away its last
// recording.
VkCommandBuffer begin_commands(VkCommandBuffer c) {
  vkResetCommandBuffer(c, 0);
  VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  vkBeginCommandBuffer(c, &begin);
  return c;
}

// The submission's call name is its failure message.
VkResult submit(const char* call, VkCommandBuffer c, VkFence fence) {
  const VulkanState& v = vulkan_state();
  // The fence has to be unsignalled when it is submitted, and no submission may still be using it.
  // After a refusal nothing will signal it, so the callers leave without a fence wait.
  vkResetFences(v.device, 1, &fence);
  VkSubmitInfo info{VK_STRUCTURE_TYPE_SUBMIT_INFO};
  info.commandBufferCount = 1;
  info.pCommandBuffers = &c;
  return vulkan_call(call, [&] { return vkQueueSubmit(v.queue, 1, &info, fence); });
}

bool make_slot_commands(ReadbackSlot& slot) {
  VulkanState& v = vulkan_state();
  VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
  allocate.commandPool = v.command_pool;
  allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  allocate.commandBufferCount = 1;
  VkResult result = vkAllocateCommandBuffers(v.device, &allocate, &slot.commands);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkAllocateCommandBuffers (readback)", result);
  const VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  result = vkCreateFence(v.device, &fence, nullptr, &slot.fence);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateFence (readback)", result);
}

}  // namespace

bool copy_surface_image(u32 source, u32 target) {
  VulkanState& v = vulkan_state();
  SurfaceImage* s = drawn_surface(source);
  if (s == nullptr || source == target) return false;
  const int width = s->width;
  const int height = s->height;
  // The target's own image is about to be overwritten: its twin no longer holds its picture.
  if (const auto old = v.surfaces.find(target); old != v.surfaces.end()) old->second.twin_holds = false;
  // The map's nodes stay where they are when another surface is made or re-made.
  SurfaceImage* to = get_surface_image(target, width, height, s->depth);
  // On a null the target's entry is gone from the map, old picture included, while the source
  // image is untouched.
  if (to == nullptr) return false;
  const VkCommandBuffer c = begin_commands(v.current.commands);
  const VkImageLayout before = s->layout;
  // Saved before the layout changes below, because those update the tracked state while recording,
  // before the device has run anything.
  const SurfaceLayoutBefore source_before(s), target_before(to);
  surface_layout_change(c, *s, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, true);
  surface_layout_change(c, *to, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, false);
  VkImageCopy copy{};
  copy.srcSubresource = copy.dstSubresource = {aspect_of(*s), 0, 0, 1};
  copy.extent = {static_cast<u32>(width), static_cast<u32>(height), 1};
  vkCmdCopyImage(c, s->image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, to->image.image,
                 VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
  surface_layout_change(c, *s, before, true);
  vkEndCommandBuffer(c);
  const VkResult result = submit("vkQueueSubmit (copy)", c, v.current.fence);
  if (result != VK_SUCCESS) {
    // Nothing ran: both images are as they were.
    source_before.restore();
    target_before.restore();
    return report_vulkan_failure("vkQueueSubmit (copy)", result);
  }
  const VkResult waited = timed_fence_wait(v.current.fence);
  return waited == VK_SUCCESS || report_vulkan_failure("vkWaitForFences (copy)", waited);
}

bool download_surface(u32 id, void* destination, u64 length) {
  VulkanState& v = vulkan_state();
  SurfaceImage* s = drawn_surface(id);
  if (s == nullptr) return false;
  const u64 bytes = surface_bytes(*s);
  // The size check guards the memcpy at the end, which writes bytes, not length: a larger
  // destination keeps its tail as it was.
  if (length < bytes || !ensure_host_buffer(v.colour_download, bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true)) {
    return false;
  }
  const VkCommandBuffer c = begin_commands(v.current.commands);
  const SurfaceLayoutBefore before(s);
  record_download(c, *s, v.colour_download.buffer);
  vkEndCommandBuffer(c);
  const VkResult result = submit("vkQueueSubmit (download)", c, v.current.fence);
  if (result != VK_SUCCESS) {
    before.restore();  // nothing ran: the surface is in the layout it was
    return report_vulkan_failure("vkQueueSubmit (download)", result);
  }
  // The mapped buffer holds the picture only after the fence has signalled, so the memcpy has to
  // come after this wait.
  const VkResult waited = timed_fence_wait(v.current.fence);
  if (waited != VK_SUCCESS) return report_vulkan_failure("vkWaitForFences (download)", waited);
  std::memcpy(destination, v.colour_download.mapped, bytes);
  ++v.counters.surface_round_trips;
  return true;
}

int start_surface_readback(u32 id) {
  VulkanState& v = vulkan_state();
  SurfaceImage* s = drawn_surface(id);
  if (s == nullptr || s->depth) return -1;
  int index = 0;
  while (index < 4 && v.readback_slots[static_cast<std::size_t>(index)].busy) ++index;
  // The search takes the lowest free slot: with 0 and 1 busy it stops at 2. Four taken slots mean
  // a refusal, not a wait.
  if (index == 4) return -1;
  ReadbackSlot& slot = v.readback_slots[static_cast<std::size_t>(index)];
  if (slot.commands == VK_NULL_HANDLE && !make_slot_commands(slot)) return -1;
  const u64 bytes = surface_bytes(*s);
  if (!ensure_host_buffer(slot.buffer, bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true)) return -1;
  const VkCommandBuffer c = begin_commands(slot.commands);
  record_download(c, *s, slot.buffer.buffer);
  vkEndCommandBuffer(c);
  const VkResult result = submit("vkQueueSubmit (readback)", c, slot.fence);
  if (result != VK_SUCCESS) {
    report_vulkan_failure("vkQueueSubmit (readback)", result);
    return -1;
  }
  // Set only after the submission was accepted, so a refusal above leaves the slot free for the
  // next call.
  slot.busy = true;
  slot.bytes = bytes;
  return index;
}

const u16* finish_surface_readback(int index) {
  VulkanState& v = vulkan_state();
  // The -1 of a refused start ends here as a null, so a caller may pass it on unchecked.
  if (index < 0 || index > 3) return nullptr;
  ReadbackSlot& slot = v.readback_slots[static_cast<std::size_t>(index)];
  if (!slot.busy) return nullptr;
  slot.busy = false;
  const VkResult result = timed_fence_wait(slot.fence);
  if (result != VK_SUCCESS) {
    report_vulkan_failure("vkWaitForFences (readback)", result);
    return nullptr;
  }
  // No pixels are copied out: this is the slot's own mapped memory, and since the slot is already
  // marked free, the next start_surface_readback may pick it and overwrite them.
  return static_cast<const u16*>(slot.buffer.mapped);
}

int surface_as_texture(u32 id) {
  VulkanState& v = vulkan_state();
  SurfaceImage* s = drawn_surface(id);
  if (s == nullptr || s->depth) return 0;
  TextureImage texture;
  if (!create_surface_image(kNativeColourFormat, s->width, s->height,
                            VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, VK_IMAGE_ASPECT_COLOR_BIT,
                            texture.image, 1)) {
    destroy_image(texture.image);
    return 0;
  }
  const VkCommandBuffer c = begin_commands(v.current.commands);
  const VkImageLayout before = s->layout;
  surface_layout_change(c, *s, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, true);
  // A new image has no contents to keep, hence the undefined old layout. The second barrier, after
  // the copy, puts it in the layout shaders sample from.
  image_barrier(c, texture.image.image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
                VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
  VkImageCopy copy{};
  copy.srcSubresource = copy.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  copy.extent = {static_cast<u32>(s->width), static_cast<u32>(s->height), 1};
  vkCmdCopyImage(c, s->image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, texture.image.image,
                 VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
  image_barrier(c, texture.image.image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
  vkEndCommandBuffer(c);
  if (const VkResult result = submit("vkQueueSubmit (texture)", c, v.current.fence); result != VK_SUCCESS) {
    report_vulkan_failure("vkQueueSubmit (texture)", result);
    s->layout = before;
    timed_device_wait();
    destroy_image(texture.image);
    return 0;
  }
  // Left running like a native job: the generations keep the texture past its readers.
  vulkan_kept().job_pending = true;
  // The serial is taken only for an accepted submission: with last_serial at 41 this copy becomes
  // 42. wait_serials_up_to compares it to decide whether the current fence needs a wait.
  v.current.serial = ++v.last_serial;
  return add_surface_texture(texture);
}

void destroy_readback_slots() {
  VulkanState& v = vulkan_state();
  for (ReadbackSlot& slot : v.readback_slots) {
    // A buffer and a fence must not be destroyed while the device uses them, so a download nobody
    // collected is waited for first.
    if (slot.busy) timed_fence_wait(slot.fence);
    destroy_host_buffer(slot.buffer);
    if (slot.fence != VK_NULL_HANDLE) vkDestroyFence(v.device, slot.fence, nullptr);
    // The emptied slot has null handles and is not busy, so finish_surface_readback answers null
    // for it.
    slot = ReadbackSlot{};
  }
}

}  // namespace talvok
