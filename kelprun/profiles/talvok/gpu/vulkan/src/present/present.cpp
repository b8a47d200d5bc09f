/*
 * Puts one finished picture into the window, either from CPU pixels or straight from a GPU surface
 * that stands behind them. A picture is waited for, acquired, recorded, submitted and presented in
 * that order, with the optional effects, overlay and timings woven into the same command buffer.
 * The state lives in the shared VulkanState, and one command buffer, fence and semaphore pair
 * serve successive pictures, so the fence wait has to come before anything the last picture may
 * still be using is touched. When a submission fails, the marks made while recording are rolled
 * back and the sync objects are made again.
 */
#include "present/present.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "device/injected_failure.h"
#include "device/vulkan_support.h"
#include "native/command_slots.h"
#include "present/bloom.h"
#include "present/graphics_passes.h"
#include "present/present_resources.h"
#include "present/present_shots.h"
#include "present/surface_source.h"
#include "talvok/platform/host_window.h"

namespace talvok {

namespace {

// Running sums since the last reset, not averages: divide by the row's pictures count to get
// milliseconds per picture.
PictureGpuTime gpu_time[2];

// The present fragment shader's push block.
struct Placement {
  // The members are twenty 4-byte values with no padding, and their order is the layout the shader
  // reads, so a member added or moved here needs the same change there.
  int rectangle[4];
  int size[2];
  int repeat;
  int swap;
  int taps;
  int alpha;
  int grade;
  u32 seed;
  u32 effects;
  float sharpen;
  float bloom;
  float contrast;
  float saturation;
  float warmth;
  float occlusion;
  float sharp;
};
// The pipeline layout reserves a push range of the same 80 bytes through kPlacementBytes in
// present_resources.cpp, so the two numbers have to change together.
static_assert(sizeof(Placement) == 80);

void read_timestamps() {
  VulkanState& v = vulkan_state();
  if (!v.timestamps_pending) return;
  // Cleared before the read, so a set of stamps is counted at most once even when the read fails.
  v.timestamps_pending = false;
  u64 stamps[3];
  // There is no wait flag, so stamps that are not ready give a result other than success and the
  // picture is left out of the sums. The caller has already waited for the fence.
  if (vkGetQueryPoolResults(v.device, v.timestamp_pool, 0, 3, sizeof stamps, stamps, sizeof(u64),
                            VK_QUERY_RESULT_64_BIT) != VK_SUCCESS) {
    return;
  }
  PictureGpuTime& row = gpu_time[v.timestamps_row];
  // The period is nanoseconds per tick and 1e-6 turns those into milliseconds: 2,000,000 ticks at
  // a period of 1.0 add 2 ms.
  row.before_ms += static_cast<double>(stamps[1] - stamps[0]) * v.timestamp_period * 1e-6;
  row.pass_ms += static_cast<double>(stamps[2] - stamps[1]) * v.timestamp_period * 1e-6;
  ++row.pictures;
}

// Copies the staged pixels into an image that the pass then samples.
void record_image_upload(VkCommandBuffer c, VkImage image, VkBuffer staging, int width, int height, bool initialised) {
  // An image that was never filled has no contents to keep, so it starts from the undefined
  // layout. Later uploads start from the shader-read layout that the last barrier below left it
  // in.
  image_barrier(c, image, VK_IMAGE_ASPECT_COLOR_BIT,
                initialised ? VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL : VK_IMAGE_LAYOUT_UNDEFINED,
                VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
  // Row length and image height stay zero, which tells Vulkan that the staged rows are tightly
  // packed.
  VkBufferImageCopy copy{};
  copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  copy.imageExtent = {static_cast<u32>(width), static_cast<u32>(height), 1};
  vkCmdCopyBufferToImage(c, staging, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
  image_barrier(c, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
}

// The overlay takes part when it is set; false when it is left out of this picture.
bool prepare_overlay(VkCommandBuffer c) {
  VulkanState& v = vulkan_state();
  PresentOverlay& o = v.overlay;
  if (v.overlay_pixels == nullptr || v.overlay_width < 1 || v.overlay_height < 1) return false;
  // A new size needs a new image and staging buffer. upload_overlay also resets the uploaded
  // version, so the copy below then runs for the new image.
  if ((o.width != v.overlay_width || o.height != v.overlay_height) && !upload_overlay(v.overlay_width, v.overlay_height)) {
    return false;
  }
  // Unchanged pixels are not copied again; whoever changes them must also change overlay_version
  // or the old overlay stays on screen.
  if (v.overlay_version != o.version_uploaded) {
    std::memcpy(o.staging.mapped, v.overlay_pixels, static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height) * 4);
    record_image_upload(c, o.image.image, o.staging.buffer, o.width, o.height, o.initialised);
    o.initialised = true;
    o.version_uploaded = v.overlay_version;
  }
  return true;
}

GraphicsChoice choose_picture_graphics() {
  const VulkanState& v = vulkan_state();
  PictureKind kind;
  kind.alt_art = v.alt_art;
  kind.host_screen = v.host_screen;
  // The light frame is asked about just for alt art that is not the host screen; the other kinds
  // leave it false.
  kind.light_frame = kind.alt_art && !kind.host_screen && vulkan_light_frame();
  kind.bloom_ready = v.bloom.ready;
  return choose_graphics(v.graphics, kind);
}

// The depth the occlusion reads, moved to the shader-read layout; null without one.
SurfaceImage* prepare_occlusion_depth(VkCommandBuffer c, const SurfaceImage& colour,
                                      std::optional<SurfaceLayoutBefore>& before) {
  SurfaceImage* depth = present_depth_source(colour);
  // The layout is saved before the change below, so a restore brings back the state from before
  // this picture.
  before.emplace(depth);
  if (depth != nullptr) surface_layout_change(c, *depth, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, true);
  return depth;
}

// What recording a picture's commands marks as done on the images it reads, as it was before:
// put back when the submission fails, since none of those commands ran.
struct PresentImagesBefore {
  // The member initialisers below read the shared state at construction, so this must be built
  // before the first upload or layout change is recorded.
  explicit PresentImagesBefore(SurfaceImage* surface) : source(surface) {}
  void restore() const {
    VulkanState& v = vulkan_state();
    source.restore();
    if (depth) depth->restore();
    v.picture.initialised = picture_initialised;
    v.overlay.initialised = overlay_initialised;
    v.overlay.version_uploaded = overlay_version;
    v.bloom.initialised = bloom_initialised;
  }

  SurfaceLayoutBefore source;
  // Stays empty unless occlusion is prepared for this picture, and restore then skips it.
  std::optional<SurfaceLayoutBefore> depth;
  bool picture_initialised = vulkan_state().picture.initialised;
  bool overlay_initialised = vulkan_state().overlay.initialised;
  u64 overlay_version = vulkan_state().overlay.version_uploaded;
  bool bloom_initialised = vulkan_state().bloom.initialised;
};

// A failed submission or present leaves nothing waiting and no image held: the fence
// signalled, both semaphores unsignalled, and the swapchain made anew (which lets go of the
// image that was acquired and never presented).
void recover_present_objects() {
  VulkanState& v = vulkan_state();
  // Its result is not needed here: without a usable swapchain the next picture tries again before
  // it acquires.
  create_swapchain();  // waits for the device first
  vkDestroyFence(v.device, v.present_fence, nullptr);
  vkDestroySemaphore(v.device, v.image_available, nullptr);
  vkDestroySemaphore(v.device, v.render_finished, nullptr);
  VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  // A fence that was reset for a failed submission would never signal, and the next picture would
  // wait on it without end. Starting signalled lets that wait return at once.
  fence.flags = VK_FENCE_CREATE_SIGNALED_BIT;
  // After a failed submission the acquire may have left image_available signalled with nobody to
  // wait on it, and such a semaphore must not be given to another acquire.
  VkSemaphoreCreateInfo semaphore{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  vkCreateFence(v.device, &fence, nullptr, &v.present_fence);
  vkCreateSemaphore(v.device, &semaphore, nullptr, &v.image_available);
  vkCreateSemaphore(v.device, &semaphore, nullptr, &v.render_finished);
}

}  // namespace

// Hands out the live row, so writes through the reference change the sums. The row must be 0 or 1;
// it is not checked.
PictureGpuTime& picture_gpu_time(int row) { return gpu_time[row]; }
void reset_picture_gpu_time() { gpu_time[0] = gpu_time[1] = PictureGpuTime{}; }

// True does not mean that the picture was seen: a window with no area, or a swapchain that cannot
// be made just now, counts in frames_not_shown and still returns true. False is for unusable
// arguments or state, and for a picture image that could not be made.
bool present_picture_now(const u32* pixels, int width, int height, int dest_x, int dest_y, int dest_w, int dest_h) {
  VulkanState& v = vulkan_state();
  // After a lost device nothing is shown, whichever thread asks next: the host hands the window
  // back to software at its next frame.
  if (!v.started || v.device_lost || v.window == nullptr || pixels == nullptr || width < 1 || height < 1 ||
      dest_w < 1 || dest_h < 1) {
    return false;
  }
  const platform::WindowSize client = v.window->vulkan_drawable_size();
  // A minimised window can have no drawable area, and a swapchain cannot have a zero extent.
  if (client.width < 1 || client.height < 1) {
    ++v.frames_not_shown;
    return true;
  }
  // A swapchain that was left half made keeps an extent of 0 by 0, which never matches here, so it
  // is rebuilt as well.
  if (v.swapchain == VK_NULL_HANDLE || v.swapchain_extent.width != static_cast<u32>(client.width) ||
      v.swapchain_extent.height != static_cast<u32>(client.height)) {
    if (!create_swapchain()) {
      ++v.frames_not_shown;
      return true;
    }
  }
  // When the pixels belong to a GPU surface that surface is sampled directly, and the staging copy
  // and picture image are not used.
  SurfaceImage* surface = present_surface_source(pixels);
  if (surface == nullptr && (v.picture.width != width || v.picture.height != height) &&
      !create_picture_image(width, height)) {
    return false;
  }

  auto start = std::chrono::steady_clock::now();
  // The command buffer, staging memory and query pool are shared with the previous picture, so its
  // GPU work must be over before any of them is reused.
  timed_fence_wait(v.present_fence);
  log_frame_cost("present: the picture before", start, 4.0);
  // Has to run before the commands recorded below reset the query pool.
  read_timestamps();

  start = std::chrono::steady_clock::now();
  u32 index = 0;
  const auto acquire = [&] {
    return vulkan_call("vkAcquireNextImageKHR", [&] {
      return vkAcquireNextImageKHR(v.device, v.swapchain, UINT64_MAX, v.image_available, VK_NULL_HANDLE, &index);
    });
  };
  VkResult result = acquire();
  log_frame_cost("present: acquire", start, 4.0);
  // An out-of-date acquire gives no image and leaves the semaphore unsignalled, so the same
  // semaphore can serve the one retry on the new swapchain.
  if (result == VK_ERROR_OUT_OF_DATE_KHR) {
    if (!create_swapchain()) {
      ++v.frames_not_shown;
      return true;
    }
    result = acquire();
  }
  // Suboptimal still hands over an image and signals the semaphore, so the picture goes on with
  // it.
  if (result != VK_SUCCESS && result != VK_SUBOPTIMAL_KHR) return report_vulkan_failure("vkAcquireNextImageKHR", result);

  if (surface == nullptr) {
    std::memcpy(v.picture.staging.mapped, pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  }
  PresentImagesBefore images_before(surface);
  const VkCommandBuffer c = v.present_commands;
  vkResetCommandBuffer(c, 0);
  VkCommandBufferBeginInfo begin_info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  vkBeginCommandBuffer(c, &begin_info);
  if (v.timestamp_pool != VK_NULL_HANDLE) {
    // Query resets are not allowed inside a render pass, so all three are reset up front. Stamps 0
    // to 1 cover the preparation, and 1 to 2 the pass and any shot copy.
    vkCmdResetQueryPool(c, v.timestamp_pool, 0, 3);
    vkCmdWriteTimestamp(c, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, v.timestamp_pool, 0);
  }
  if (surface != nullptr) {
    surface_layout_change(c, *surface, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, true);
  } else {
    record_image_upload(c, v.picture.image.image, v.picture.staging.buffer, width, height, v.picture.initialised);
    v.picture.initialised = true;
  }
  // Recorded before the render pass begins, because buffer-to-image copies are not allowed inside
  // one.
  const bool overlay = prepare_overlay(c);
  GraphicsChoice graphics = choose_picture_graphics();
  prepare_bloom_images(c);
  const std::array<VkDescriptorSet, 2>& source_sets = surface != nullptr ? surface->present_sets : v.picture_sets;
  if ((graphics.effects & kBloomEffect) != 0) draw_bloom(source_sets[1], width, height, surface != nullptr);
  if (v.timestamp_pool != VK_NULL_HANDLE) {
    vkCmdWriteTimestamp(c, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, v.timestamp_pool, 1);
  }
  // Occlusion reads the depth drawn with the shown surface; a CPU picture has none.
  SurfaceImage* depth = nullptr;
  if ((graphics.effects & kOcclusionEffect) != 0 && surface != nullptr) depth = prepare_occlusion_depth(c, *surface, images_before.depth);
  if (depth == nullptr) graphics.effects &= ~kOcclusionEffect;

  const VkClearValue black{{{0, 0, 0, 1}}};
  VkRenderPassBeginInfo begin{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
  begin.renderPass = v.present_pass;
  begin.framebuffer = v.swapchain_framebuffers[index];
  begin.renderArea = {{0, 0}, v.swapchain_extent};
  begin.clearValueCount = 1;
  begin.pClearValues = &black;
  vkCmdBeginRenderPass(c, &begin, VK_SUBPASS_CONTENTS_INLINE);
  // Keeps the full rectangle even where it leaves the window, so the picture is cropped by the
  // scissor and not squeezed.
  const VkViewport viewport{static_cast<float>(dest_x), static_cast<float>(dest_y), static_cast<float>(dest_w),
                            static_cast<float>(dest_h), 0, 1};
  vkCmdSetViewport(c, 0, 1, &viewport);
  // A scissor offset may not be negative, so the rectangle is cut to the window: dest_x -20 with
  // dest_w 100 gives left 0, right 80 and a width of 80. The max with 0 gives an empty scissor
  // when the rectangle lies wholly outside.
  const int left = std::max(dest_x, 0);
  const int top = std::max(dest_y, 0);
  const int right = std::min(static_cast<int>(v.swapchain_extent.width), dest_x + dest_w);
  const int bottom = std::min(static_cast<int>(v.swapchain_extent.height), dest_y + dest_h);
  const VkRect2D scissor{{left, top}, {static_cast<u32>(std::max(right - left, 0)), static_cast<u32>(std::max(bottom - top, 0))}};
  vkCmdSetScissor(c, 0, 1, &scissor);

  vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.present_pipeline);
  // For a CPU picture set 0 samples nearest and set 1 linear, so pixels stay sharp at equal or
  // larger size and are blended when the picture is shrunk.
  const VkDescriptorSet picture_set = source_sets[width > dest_w ? 1 : 0];
  // Sets the pass does not read stand in for the bloom and the depth it goes without.
  const VkDescriptorSet sets[3] = {picture_set, v.bloom.ready ? v.bloom.sets[0] : picture_set,
                                   depth != nullptr ? depth->present_sets[0] : picture_set};
  vkCmdBindDescriptorSets(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.present_layout, 0, 3, sets, 0, nullptr);
  Placement placement{};
  placement.rectangle[0] = dest_x;
  placement.rectangle[1] = dest_y;
  placement.rectangle[2] = dest_w;
  placement.rectangle[3] = dest_h;
  placement.size[0] = width;
  placement.size[1] = height;
  placement.repeat = width <= dest_w ? 1 : 0;
  placement.swap = surface != nullptr ? 1 : 0;  // the PSP's 5551 keeps red in the low bits
  // Rounds width / (2 * dest_w) up and keeps it within 1 to 4. A width of 1920 into 480 gives 2879
  // / 960 = 2, while 480 into 960 gives 2399 / 1920 = 1.
  placement.taps = std::clamp((width + 2 * dest_w - 1) / (2 * dest_w), 1, 4);
  placement.grade = graphics.grade;
  // Counts up for each picture, so the shader gets a new seed every time.
  placement.seed = ++v.present_index;
  placement.effects = graphics.effects;
  const GraphicsSettings& g = v.graphics;
  // The settings are percentages, so 50 becomes 0.5.
  placement.sharpen = static_cast<float>(g.graphics_sharpen) / 100.0f;
  placement.bloom = static_cast<float>(g.graphics_bloom) / 100.0f;
  placement.occlusion = g.graphics_occlusion ? 1.0f : 0.0f;
  if (graphics.passes) {  // the grades' tuning too
    placement.contrast = static_cast<float>(g.graphics_contrast) / 100.0f;
    placement.saturation = static_cast<float>(g.graphics_saturation) / 100.0f;
    placement.warmth = static_cast<float>(g.graphics_warmth) / 100.0f;
  }
  vkCmdPushConstants(c, v.present_layout, VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof placement, &placement);
  vkCmdDraw(c, 4, 1, 0, 0);
  if (overlay && v.overlay.initialised) {
    vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.overlay_pipeline);
    // The pipeline layout has three sets and the overlay needs one, so its own set fills all of
    // them.
    const VkDescriptorSet overlay_sets[3] = {v.overlay.set, v.overlay.set, v.overlay.set};
    vkCmdBindDescriptorSets(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.present_layout, 0, 3, overlay_sets, 0, nullptr);
    // Zeroed, so the overlay is drawn without grade or effects, stretched over the same rectangle
    // as the picture and with alpha turned on.
    Placement over{};
    std::memcpy(over.rectangle, placement.rectangle, sizeof over.rectangle);
    over.size[0] = v.overlay.width;
    over.size[1] = v.overlay.height;
    over.taps = 1;
    over.alpha = 1;
    vkCmdPushConstants(c, v.present_layout, VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof over, &over);
    vkCmdDraw(c, 4, 1, 0, 0);
  }
  vkCmdEndRenderPass(c);
  const bool shot = record_present_shot(c, index);
  if (v.timestamp_pool != VK_NULL_HANDLE) {
    vkCmdWriteTimestamp(c, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, v.timestamp_pool, 2);
    v.timestamps_pending = true;
    // Kept with the pending stamps because the next picture, which reads them, may choose other
    // graphics.
    v.timestamps_row = graphics.passes ? 1 : 0;
  }
  vkEndCommandBuffer(c);

  // The fence is reset only here, just before the submission that signals it again.
  vkResetFences(v.device, 1, &v.present_fence);
  // Only the writing of colour has to wait for the acquired image; uploads and other earlier
  // stages can start before it is ready.
  const VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
  submit.waitSemaphoreCount = 1;
  submit.pWaitSemaphores = &v.image_available;
  submit.pWaitDstStageMask = &wait_stage;
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &c;
  submit.signalSemaphoreCount = 1;
  submit.pSignalSemaphores = &v.render_finished;
  result = vulkan_call("vkQueueSubmit", [&] { return vkQueueSubmit(v.queue, 1, &submit, v.present_fence); });
  if (result != VK_SUCCESS) {
    // The stamps were never written, so the next picture must not read them.
    v.timestamps_pending = false;
    images_before.restore();
    recover_present_objects();
    return report_vulkan_failure("vkQueueSubmit", result);
  }
  if (shot) {
    // The GPU has to finish the copy before the shot can be read back and written.
    timed_fence_wait(v.present_fence);
    write_present_shot(dest_x, dest_y, dest_w, dest_h);
  }

  start = std::chrono::steady_clock::now();
  VkPresentInfoKHR present{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
  present.waitSemaphoreCount = 1;
  present.pWaitSemaphores = &v.render_finished;
  present.swapchainCount = 1;
  present.pSwapchains = &v.swapchain;
  present.pImageIndices = &index;
  result = vulkan_call("vkQueuePresentKHR", [&] { return vkQueuePresentKHR(v.queue, &present); });
  log_frame_cost("present: vkQueuePresentKHR", start, 4.0);
  // The window no longer fits the swapchain. It is rebuilt now for the next picture, and this one
  // still counts as presented.
  if (result == VK_SUBOPTIMAL_KHR || result == VK_ERROR_OUT_OF_DATE_KHR) {
    create_swapchain();
  } else if (result != VK_SUCCESS) {
    recover_present_objects();
    return report_vulkan_failure("vkQueuePresentKHR", result);
  }
  ++v.frames_presented;
  return true;
}

}  // namespace talvok
