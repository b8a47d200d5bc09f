/*
 * Runs one 2D job on the GPU as a synchronous round trip. `submit_2d_batches` sizes the target and
 * host buffers, makes and stages textures it has not met before, copies the job's arrays into
 * mapped memory and records a single command buffer. That buffer uploads the pixels, draws the
 * steps from `plan_batch_steps` and copies the result to the download buffer. After the fence wait
 * the result goes back into the job's pixels. Target, buffers and textures live in
 * `BatchResources` and are reused by later batches.
 */
#include "batch/batch_submit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "batch/batch_pipeline.h"
#include "batch/batch_steps.h"
#include "device/injected_failure.h"
#include "device/vulkan_support.h"

namespace talvok {

namespace {

// A texture first met in this batch, with its texels' place in the staging buffer.
struct TextureUpload {
  const BatchTexture* texture;
  const u32* texels;
  int width;
  int height;
  u64 offset;
};

// Keeps the target while the size stays exactly the same; any other size, even a smaller one,
// makes a new image and framebuffer. The exact fit lets `record_batch` upload and download the
// whole image.
bool ensure_target(int width, int height) {
  VulkanState& v = vulkan_state();
  BatchResources& b = v.batch;
  if (b.framebuffer != VK_NULL_HANDLE && b.target_width == width && b.target_height == height) return true;
  if (b.framebuffer != VK_NULL_HANDLE) vkDestroyFramebuffer(v.device, b.framebuffer, nullptr);
  b.framebuffer = VK_NULL_HANDLE;
  destroy_image(b.target);
  b.target_width = b.target_height = 0;
  // The transfer bits serve the copies in and out, the other two the pass, which writes the image
  // and reads it as an input attachment.
  const VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                                  VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_INPUT_ATTACHMENT_BIT;
  if (!create_image(VK_FORMAT_R16_UINT, width, height, usage, VK_IMAGE_ASPECT_COLOR_BIT, 1, kPlainImageMessages,
                    b.target)) {
    destroy_image(b.target);
    return false;
  }
  VkResult result = VK_SUCCESS;
  b.framebuffer = create_framebuffer(b.pass, &b.target.view, 1, width, height, &result);
  if (b.framebuffer == VK_NULL_HANDLE) {
    destroy_image(b.target);
    return report_vulkan_failure("vkCreateFramebuffer (2D)", result);
  }
  b.target_width = width;
  b.target_height = height;
  return true;
}

bool ensure_buffers(const Batch2DJob& job) {
  BatchResources& b = vulkan_state().batch;
  // Two bytes a pixel: a 480 x 272 target needs 261120 bytes in each direction.
  const u64 pixels = static_cast<u64>(job.width) * static_cast<u64>(job.height) * 2;
  const VkBufferUsageFlags storage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
  return ensure_host_buffer(b.upload, pixels, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, false) &&
         ensure_host_buffer(b.download, pixels, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true) &&
         ensure_host_buffer(b.primitives, std::max<u64>(job.prim_count, 1) * sizeof(Batch2DPrim), storage, false) &&
         ensure_host_buffer(b.rows, std::max<u64>(job.span_count, 1) * sizeof(Batch2DSpan), storage, false) &&
         ensure_host_buffer(b.checkpoints, std::max<u64>(job.weight_count, 1) * 8, storage, false);
}

// Makes the textures this batch meets first; false (the failed one removed again) when one
// cannot be made.
bool prepare_textures(const Batch2DJob& job, std::vector<TextureUpload>& uploads, u64& bytes) {
  BatchResources& b = vulkan_state().batch;
  bytes = 0;
  for (u64 i = 0; i < job.state_count; ++i) {
    const Batch2DState& s = job.states[i];
    if (s.texture == 0 || s.prim_count == 0) continue;
    // The key is the address of the texels, so an address met before counts as already uploaded.
    // Changed texels at the same address are not noticed until `drop_batch_textures` empties the
    // map.
    const auto [entry, made] = b.textures.try_emplace(s.texture);
    if (!made) continue;
    if (!make_batch_texture(entry->second, s.tex_w, s.tex_h, b.texture_pool)) {
      destroy_batch_texture(entry->second);
      b.textures.erase(entry);
      return false;
    }
    // The upload keeps a pointer to the map's value, so values must stay where they are while
    // later states insert theirs. `bytes` is the running offset: after a 64 x 64 texture at 0, the
    // next one starts at 16384.
    uploads.push_back({&entry->second, reinterpret_cast<const u32*>(s.texture), s.tex_w, s.tex_h, bytes});
    bytes += static_cast<u64>(s.tex_w) * static_cast<u64>(s.tex_h) * 4;
  }
  return true;
}

// The new textures' texels, and the blank texel after them on the first batch.
bool stage_textures(const std::vector<TextureUpload>& uploads, u64 bytes) {
  VulkanState& v = vulkan_state();
  BatchResources& b = v.batch;
  if (uploads.empty() && b.blank_uploaded) return true;
  // The extra 4 bytes are the blank texel, at offset `bytes`. `submit_2d_batches` passes that same
  // number to `record_batch` as the blank offset.
  if (!ensure_host_buffer(b.texture_staging, bytes + 4, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, false)) return false;
  auto* staging = static_cast<u8*>(b.texture_staging.mapped);
  for (const TextureUpload& u : uploads) {
    std::memcpy(staging + u.offset, u.texels, static_cast<std::size_t>(u.width) * static_cast<std::size_t>(u.height) * 4);
  }
  std::memset(staging + bytes, 0, 4);
  v.counters.textures_uploaded += uploads.size();
  return true;
}

// A job without primitives (clears only) hands null arrays over: nothing to copy.
void copy_bytes(void* to, const void* from, std::size_t bytes) {
  // `memcpy` requires valid pointers even for a length of 0.
  if (bytes != 0) std::memcpy(to, from, bytes);
}

void copy_inputs(const Batch2DJob& job) {
  BatchResources& b = vulkan_state().batch;
  copy_bytes(b.upload.mapped, job.pixels, static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height) * 2);
  copy_bytes(b.primitives.mapped, job.prims, job.prim_count * sizeof(Batch2DPrim));
  copy_bytes(b.rows.mapped, job.spans, job.span_count * sizeof(Batch2DSpan));
  copy_bytes(b.checkpoints.mapped, job.weights, job.weight_count * 8);
}

// Written anew for each batch, because `ensure_target` and `ensure_buffers` may have replaced what
// the set points to. It must not be called while the GPU still uses the set; the fence wait at the
// end of a batch sees to that.
void write_batch_set() {
  BatchResources& b = vulkan_state().batch;
  const VkDescriptorImageInfo target{VK_NULL_HANDLE, b.target.view, VK_IMAGE_LAYOUT_GENERAL};
  const VkDescriptorBufferInfo buffers[3] = {{b.primitives.buffer, 0, VK_WHOLE_SIZE},
                                             {b.rows.buffer, 0, VK_WHOLE_SIZE},
                                             {b.checkpoints.buffer, 0, VK_WHOLE_SIZE}};
  VkWriteDescriptorSet writes[4]{};
  for (u32 i = 0; i < 4; ++i) {
    writes[i] = {VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
    writes[i].dstSet = b.set;
    writes[i].dstBinding = i;
    writes[i].descriptorCount = 1;
    writes[i].descriptorType = i == 0 ? VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT : VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
    if (i == 0) {
      writes[i].pImageInfo = &target;
    } else {
      // Binding 0 is the target, so bindings 1 to 3 take buffers 0 to 2.
      writes[i].pBufferInfo = &buffers[i - 1];
    }
  }
  vkUpdateDescriptorSets(vulkan_state().device, 4, writes, 0, nullptr);
}

// Covers the one mip level and one layer of a colour image. The flags are for use inside the
// render pass, where the barrier has to agree with the subpass's self-dependency.
void layout_barrier(VkCommandBuffer commands, VkImage image, VkImageLayout from, VkImageLayout to,
                    VkPipelineStageFlags source_stage, VkPipelineStageFlags destination_stage, VkAccessFlags source,
                    VkAccessFlags destination, VkDependencyFlags flags = 0) {
  VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
  barrier.srcAccessMask = source;
  barrier.dstAccessMask = destination;
  barrier.oldLayout = from;
  barrier.newLayout = to;
  barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = image;
  barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdPipelineBarrier(commands, source_stage, destination_stage, flags, 0, nullptr, 0, nullptr, 1, &barrier);
}

void record_texture_uploads(VkCommandBuffer commands, const std::vector<TextureUpload>& uploads, u64 blank_offset) {
  BatchResources& b = vulkan_state().batch;
  std::vector<TextureUpload> all = uploads;
  // The blank texture stands in for states without a texture and is uploaded along with the first
  // batch's textures.
  if (!b.blank_uploaded) all.push_back({&b.blank, nullptr, 1, 1, blank_offset});
  for (const TextureUpload& u : all) {
    const VkImage image = u.texture->image.image;
    // UNDEFINED throws away the old contents, which is fine as the copy fills the whole image.
    layout_barrier(commands, image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, VK_ACCESS_TRANSFER_WRITE_BIT);
    VkBufferImageCopy copy{};
    copy.bufferOffset = u.offset;
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageExtent = {static_cast<u32>(u.width), static_cast<u32>(u.height), 1};
    vkCmdCopyBufferToImage(commands, b.texture_staging.buffer, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
    layout_barrier(commands, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                   VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_ACCESS_TRANSFER_WRITE_BIT,
                   VK_ACCESS_SHADER_READ_BIT);
  }
}

void copy_image_and_buffer(VkCommandBuffer commands, const Batch2DJob& job, bool to_image) {
  BatchResources& b = vulkan_state().batch;
  // Row length and image height stay 0, which means tightly packed rows: the job's pixels must
  // have no padding between rows.
  VkBufferImageCopy copy{};
  copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  copy.imageExtent = {static_cast<u32>(job.width), static_cast<u32>(job.height), 1};
  if (to_image) {
    vkCmdCopyBufferToImage(commands, b.upload.buffer, b.target.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
  } else {
    vkCmdCopyImageToBuffer(commands, b.target.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, b.download.buffer, 1, &copy);
  }
}

void record_draws(VkCommandBuffer commands, const Batch2DJob& job) {
  VulkanState& v = vulkan_state();
  BatchResources& b = v.batch;
  // Kept between calls to reuse its memory, so two threads must not record at once.
  static std::vector<BatchStep> steps;
  plan_batch_steps(job, steps);
  for (const BatchStep& step : steps) {
    if (step.kind == BatchStep::kBarrier) {
      // Makes colour written so far visible to the fragment shader's input attachment reads.
      // Without it, a primitive over an earlier one could read pixels from before that one was
      // drawn.
      layout_barrier(commands, b.target.image, VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_GENERAL,
                     VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                     VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_INPUT_ATTACHMENT_READ_BIT,
                     VK_DEPENDENCY_BY_REGION_BIT);
      ++v.counters.barriers;
      continue;
    }
    if (step.kind == BatchStep::kDraw) {
      // One instance of four vertices per primitive. The first instance is the primitive's index
      // in the job, so instance indices run on across the whole primitive buffer.
      vkCmdDraw(commands, 4, step.count, 0, step.first);
      ++v.counters.draw_calls;
      v.counters.primitives += step.count;
      continue;
    }
    const Batch2DState& s = job.states[step.state];
    // No pixel lies left of or above the target: the scissor starts at 0 at the least.
    const int x1 = std::max(s.scissor_x1, 0), y1 = std::max(s.scissor_y1, 0);
    VkRect2D scissor{};
    scissor.offset = {x1, y1};
    // The scissor's ends are inclusive: 10 to 19 gives a width of 10. An end left of the start,
    // such as 10 to 4, gives -5, which is raised to 0 and draws nothing; cast directly it would
    // become a huge width.
    scissor.extent = {static_cast<u32>(std::max(s.scissor_x2 - x1 + 1, 0)),
                      static_cast<u32>(std::max(s.scissor_y2 - y1 + 1, 0))};
    vkCmdSetScissor(commands, 0, 1, &scissor);
    // The job's states are const, so a copy carries the target's size to the shaders in the
    // reserved fields.
    Batch2DState pushed = s;
    pushed.reserved[0] = job.width;
    pushed.reserved[1] = job.height;
    vkCmdPushConstants(commands, b.layout, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                       static_cast<u32>(kBatch2DPushBytes), &pushed);
    // The lookup relies on `prepare_textures`, which skips the same states as `plan_batch_steps`:
    // those without primitives. `at` would throw for a missing texture.
    const VkDescriptorSet texture = s.texture != 0 ? b.textures.at(s.texture).set : b.blank.set;
    vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, b.layout, 1, 1, &texture, 0, nullptr);
  }
}

// The copies stand outside the render pass because Vulkan forbids them inside, and each is framed
// by barriers that bring the target into the layout it needs.
void record_batch(const Batch2DJob& job, const std::vector<TextureUpload>& uploads, u64 blank_offset) {
  BatchResources& b = vulkan_state().batch;
  const VkCommandBuffer commands = b.commands;
  vkResetCommandBuffer(commands, 0);
  VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkBeginCommandBuffer(commands, &begin);
  record_texture_uploads(commands, uploads, blank_offset);
  // The target's previous pixels can be discarded, since the upload replaces all of them.
  layout_barrier(commands, b.target.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                 VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, VK_ACCESS_TRANSFER_WRITE_BIT);
  copy_image_and_buffer(commands, job, true);
  // Input attachment reads are included because the very first primitive may already read the
  // uploaded pixels.
  layout_barrier(commands, b.target.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_GENERAL,
                 VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT,
                 VK_ACCESS_TRANSFER_WRITE_BIT,
                 VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT | VK_ACCESS_COLOR_ATTACHMENT_READ_BIT |
                     VK_ACCESS_INPUT_ATTACHMENT_READ_BIT);
  VkRenderPassBeginInfo pass{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
  pass.renderPass = b.pass;
  pass.framebuffer = b.framebuffer;
  pass.renderArea.extent = {static_cast<u32>(job.width), static_cast<u32>(job.height)};
  vkCmdBeginRenderPass(commands, &pass, VK_SUBPASS_CONTENTS_INLINE);
  const VkViewport viewport{0, 0, static_cast<float>(job.width), static_cast<float>(job.height), 0, 1};
  vkCmdSetViewport(commands, 0, 1, &viewport);
  vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, b.pipeline);
  // Set 0 stays bound for the whole pass; `record_draws` changes only set 1.
  vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, b.layout, 0, 1, &b.set, 0, nullptr);
  record_draws(commands, job);
  vkCmdEndRenderPass(commands);
  layout_barrier(commands, b.target.image, VK_IMAGE_LAYOUT_GENERAL, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                 VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                 VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT);
  copy_image_and_buffer(commands, job, false);
  vkEndCommandBuffer(commands);
}

}  // namespace

// The order of steps is fixed: the descriptor set and the commands refer to the target, buffers
// and textures, so these must have their final handles before either is written. The call blocks
// until the GPU is done.
bool submit_2d_batches(const Batch2DJob& job) {
  VulkanState& v = vulkan_state();
  BatchResources& b = v.batch;
  if (!ensure_target(job.width, job.height) || !ensure_buffers(job)) return false;
  std::vector<TextureUpload> uploads;
  u64 texture_bytes = 0;
  if (!prepare_textures(job, uploads, texture_bytes) || !stage_textures(uploads, texture_bytes)) return false;
  copy_inputs(job);
  write_batch_set();
  record_batch(job, uploads, texture_bytes);
  // A fence must be unsignalled when it is submitted, and the last batch left it signalled.
  vkResetFences(v.device, 1, &b.fence);
  VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &b.commands;
  VkResult result = vulkan_call("vkQueueSubmit (2D)", [&] { return vkQueueSubmit(v.queue, 1, &submit, b.fence); });
  if (result != VK_SUCCESS) return report_vulkan_failure("vkQueueSubmit (2D)", result);
  result = timed_fence_wait(b.fence);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkWaitForFences (2D)", result);
  // Reached only after a successful wait, so on a failure the job's pixels are still untouched and
  // can be drawn another way.
  std::memcpy(job.pixels, b.download.mapped, static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height) * 2);
  ++v.counters.surface_round_trips;
  // Set only now: if the submit or the wait fails, the next batch uploads the blank texel again.
  b.blank_uploaded = true;
  return true;
}

}  // namespace talvok
