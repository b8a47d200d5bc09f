/*
 * Draws one native job from start to end. render_native_frame gets a free command set, plans the
 * surfaces and transfers, chooses the sample count, prepares buffers and textures, then records
 * and submits. In the command buffer, texture and surface uploads come first, then the draws in
 * one render pass, then the downloads. A job whose results are needed at once is waited for; any
 * other is left running and marked pending for the next call to next_command_slot. Surface layouts
 * and twin flags are noted while recording and put back if the commands are not submitted.
 */
#include "native/native_frame.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "device/injected_failure.h"
#include "device/vulkan_support.h"
#include "kelprun/env.h"
#include "native/command_slots.h"
#include "native/msaa.h"
#include "native/msaa_choice.h"
#include "native/native_pipelines.h"
#include "native/native_textures.h"
#include "native/surface_images.h"

namespace talvok {

namespace {

// The shaders' push block for one draw.
struct PushState {
  // The order and sizes must match the push block declared in the shaders, because the struct is
  // pushed as raw bytes.
  float size[2];
  float texture_size[2];
  int flags;
  int tex_function;
  int env;
  int alpha_function;
  int alpha_reference;
  int alpha_mask;
  int fixed_colour;
  float bias;
  float gain;
  // Fills bytes 52 to 55 so that texture_offset starts at 56 and key at 64, the multiples of 8 and
  // 16 that shader vectors of two and four floats are aligned to.
  float pad;
  float texture_offset[2];
  float key[4];
  float shade[4];
  float sun[4];
  float ground[4];
};
// 128 bytes is the smallest push constant limit Vulkan guarantees, so a larger block could fail on
// some devices.
static_assert(sizeof(PushState) == 128);

struct BiasAndGain {
  float bias;
  float gain;
};
std::optional<BiasAndGain> bias_and_gain;  // read once per process

// A decimal number (text that is none gives 0), or the fallback when the switch is unset.
float decimal_or(const std::optional<std::string>& text, float fallback) {
  return text ? std::strtof(text->c_str(), nullptr) : fallback;
}

const BiasAndGain& read_bias_and_gain() {
  // The environment is read at the first draw and kept, so later changes to it have no effect
  // until reset_native_frame_for_tests.
  if (!bias_and_gain) {
    bias_and_gain = BiasAndGain{decimal_or(kelprun::env_string("TALVOK_VULKAN_BIAS"), 0.15f),
                                decimal_or(kelprun::env_string("TALVOK_VULKAN_GAIN"), 0.1f)};
  }
  return *bias_and_gain;
}

PushState push_state(const NativeFrameJob& job, const NativeDrawState& s) {
  const BiasAndGain& values = read_bias_and_gain();
  PushState p{};
  p.size[0] = static_cast<float>(job.width);
  p.size[1] = static_cast<float>(job.height);
  std::memcpy(p.texture_size, s.texture_size, sizeof p.texture_size);
  p.flags = static_cast<int>(s.flags);
  p.tex_function = s.tex_function;
  p.env = static_cast<int>(s.env);
  p.alpha_function = s.alpha_function;
  p.alpha_reference = s.alpha_reference;
  p.alpha_mask = s.alpha_mask;
  p.fixed_colour = static_cast<int>(s.fixed_colour);
  p.bias = values.bias;
  p.gain = values.gain;
  std::memcpy(p.texture_offset, s.texture_offset, sizeof p.texture_offset);
  std::memcpy(p.key, s.key, sizeof p.key);
  std::memcpy(p.shade, s.shade, sizeof p.shade);
  std::memcpy(p.sun, s.sun, sizeof p.sun);
  std::memcpy(p.ground, s.ground, sizeof p.ground);
  return p;
}

// What the job moves and where it draws.
struct JobPlan {
  u32 colour_id = 0;
  u32 depth_id = 0;
  bool colour_upload = false;
  bool depth_upload = false;
  bool colour_download = false;
  bool depth_download = false;
  SurfaceImage* colour = nullptr;
  SurfaceImage* depth = nullptr;
  VkFramebuffer framebuffer = VK_NULL_HANDLE;
  u64 bytes = 0;
  MsaaChoice msaa;  // samples 1: drawn single-sample
};

// The cast comes before the shift so that the colour id reaches the upper 32 bits: colour 3 with
// depth 5 gives 0x300000005.
u64 framebuffer_key(const JobPlan& plan) { return static_cast<u64>(plan.colour_id) << 32 | plan.depth_id; }

// A job that names a colour surface moves only what it asks for. One that names none uses the
// fixed ids 1 and 2 and carries its picture in and out through the caller's memory. Depth is moved
// only when the job gives depth pixels.
JobPlan plan_job(const NativeFrameJob& job) {
  JobPlan plan;
  const bool has_depth = job.depth_pixels != nullptr;
  // Both colour and depth take 2 bytes a pixel, so 480 x 272 needs 261120 bytes. Widening before
  // the product keeps it from overflowing an int.
  plan.bytes = static_cast<u64>(job.width) * static_cast<u64>(job.height) * 2;
  if (job.colour_surface != 0) {
    plan.colour_id = job.colour_surface;
    plan.depth_id = job.depth_surface != 0 ? job.depth_surface : own_depth_id(job.colour_surface);
    plan.colour_upload = job.colour_upload;
    plan.colour_download = job.colour_download;
    plan.depth_upload = job.depth_upload && has_depth;
    plan.depth_download = job.depth_download && has_depth;
  } else {
    plan.colour_id = 1;
    plan.depth_id = 2;
    plan.colour_upload = plan.colour_download = true;
    plan.depth_upload = has_depth;
    // Depth the job did not write is still what the caller has, so it is not read back.
    plan.depth_download = has_depth && job.depth_written;
  }
  return plan;
}

bool make_framebuffer(JobPlan& plan, const NativeFrameJob& job) {
  VulkanState& v = vulkan_state();
  if (job.colour_surface != 0) v.depth_of[plan.colour_id] = plan.depth_id;
  // The lookup inserts a null entry for a new pair of surfaces. It is erased again on failure, so
  // the map keeps no null framebuffer and a later job tries anew.
  VkFramebuffer& framebuffer = v.framebuffers[framebuffer_key(plan)];
  if (framebuffer == VK_NULL_HANDLE) {
    const VkImageView views[2] = {plan.colour->image.view, plan.depth->image.view};
    VkResult result = VK_SUCCESS;
    framebuffer = create_framebuffer(v.native_pass, views, 2, job.width, job.height, &result);
    if (framebuffer == VK_NULL_HANDLE) {
      v.framebuffers.erase(framebuffer_key(plan));
      return report_vulkan_failure("vkCreateFramebuffer (native)", result);
    }
  }
  plan.framebuffer = framebuffer;
  return true;
}

// Chooses single-sample or multisampled drawing and counts why.
void choose_samples(JobPlan& plan, const NativeFrameJob& job) {
  VulkanState& v = vulkan_state();
  MsaaJob m;
  m.real_surface = job.colour_surface != 0;
  // A colour download does not count, because a multisampled pass resolves into the colour surface
  // and leaves it current. Depth is not resolved, and uploads reach the surfaces rather than the
  // twins.
  m.cpu_transfer = plan.colour_upload || plan.depth_upload || plan.depth_download;
  m.samples = job_sample_count(v.msaa_max, v.msaa_samples, msaa_pass(2) != VK_NULL_HANDLE,
                               msaa_pass(4) != VK_NULL_HANDLE);
  const SurfaceImage& c = *plan.colour;
  const SurfaceImage& d = *plan.depth;
  // Both twins must hold the picture at the very count this job would use; a twin of another count
  // would be remade with its contents lost.
  m.twins_hold = c.twin_holds && d.twin_holds && c.twin_samples == m.samples && d.twin_samples == m.samples;
  m.held_area = c.twin_area;
  m.width = job.width;
  m.height = job.height;
  m.states = job.states;
  m.state_count = job.state_count;
  plan.msaa = choose_job_samples(m);
  switch (plan.msaa.reason) {
    case MsaaReason::drawn: ++v.msaa.drawn; break;
    case MsaaReason::off: ++v.msaa.not_off; break;
    case MsaaReason::cpu: ++v.msaa.not_cpu; break;
    case MsaaReason::twins: ++v.msaa.not_twins; break;
  }
  // A single-sample job changes the surfaces and not the twins, so from here on the twins no
  // longer hold the current picture.
  if (plan.msaa.samples == 1) plan.colour->twin_holds = plan.depth->twin_holds = false;
}

// The twins and their framebuffer for a multisampled job; false (the job draws single-sample)
// when they cannot be had.
bool prepare_twins(VkCommandBuffer c, JobPlan& plan) {
  const int n = plan.msaa.samples;
  // Both twins come before the framebuffer, since remaking either one destroys the cached
  // framebuffers. New twins record barriers, so this has to run before the render pass begins.
  if (!ensure_surface_twin(c, *plan.colour, n) || !ensure_surface_twin(c, *plan.depth, n)) return false;
  plan.framebuffer = msaa_framebuffer(framebuffer_key(plan), *plan.colour, *plan.depth, n);
  return plan.framebuffer != VK_NULL_HANDLE;
}

bool ensure_buffers(const JobPlan& plan, const NativeFrameJob& job) {
  VulkanState& v = vulkan_state();
  // Room for at least 3 vertices keeps the size above zero, which Vulkan requires of a buffer,
  // even when the job has none.
  const u64 vertex_bytes = std::max<u64>(job.vertex_count, 3) * sizeof(NativeVertex);
  // Upload and vertex buffers belong to the current set, because earlier sets may still be read by
  // running submissions. The download buffers can be shared: a job that downloads is waited for
  // and copied out before it returns.
  return (!plan.colour_upload || ensure_host_buffer(v.current.colour_upload, plan.bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, false)) &&
         (!plan.depth_upload || ensure_host_buffer(v.current.depth_upload, plan.bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, false)) &&
         (!plan.colour_download || ensure_host_buffer(v.colour_download, plan.bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true)) &&
         (!plan.depth_download || ensure_host_buffer(v.depth_download, plan.bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT, true)) &&
         ensure_host_buffer(v.current.vertices, vertex_bytes, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, false);
}

void record_transfer(VkCommandBuffer c, SurfaceImage& s, VkBuffer buffer, bool upload) {
  const VkImageAspectFlags aspect = s.depth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
  // A zeroed buffer row length and image height mean tightly packed rows, so the buffer is laid
  // out as width * height pixels without gaps.
  VkBufferImageCopy copy{};
  copy.imageSubresource = {aspect, 0, 0, 1};
  copy.imageExtent = {static_cast<u32>(s.width), static_cast<u32>(s.height), 1};
  if (upload) {
    surface_layout_change(c, s, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, false);
    vkCmdCopyBufferToImage(c, buffer, s.image.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
  } else {
    surface_layout_change(c, s, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, true);
    vkCmdCopyImageToBuffer(c, s.image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &copy);
  }
}

// The draws of the job between the uploads and the downloads; false when a pipeline or a
// descriptor set cannot be had.
bool record_draws(VkCommandBuffer c, const NativeFrameJob& job, JobPlan& plan, JobTextures& textures) {
  VulkanState& v = vulkan_state();
  // prepare_twins overwrites the plan's framebuffer, possibly with null, so the single-sample one
  // is kept for the way back.
  VkFramebuffer single = plan.framebuffer;
  if (plan.msaa.samples > 1 && !prepare_twins(c, plan)) {
    plan.msaa.samples = 1;
    // The fallback draws into the surfaces alone, which leaves any picture in the twins out of
    // date.
    plan.colour->twin_holds = plan.depth->twin_holds = false;
    plan.framebuffer = single;
  }
  // Shared state while the draws are recorded; it is set back to 1 below, also when a draw fails.
  v.current_samples = plan.msaa.samples;
  const bool multisampled = v.current_samples > 1;
  // The colour surface is the resolve target of a multisampled pass; its depth stays as it is.
  surface_layout_change(c, *plan.colour, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, true);
  if (!multisampled) surface_layout_change(c, *plan.depth, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, true);
  // A multisampled pass covers just the area the twins hold. choose_job_samples has checked that
  // the scissors of all non-empty draws lie inside it.
  const SurfaceArea area = multisampled ? plan.msaa.area : SurfaceArea{0, 0, job.width, job.height};
  VkRenderPassBeginInfo begin{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
  begin.renderPass = multisampled ? msaa_pass(v.current_samples) : v.native_pass;
  begin.framebuffer = plan.framebuffer;
  begin.renderArea = {{area.x, area.y}, {static_cast<u32>(area.width), static_cast<u32>(area.height)}};
  vkCmdBeginRenderPass(c, &begin, VK_SUBPASS_CONTENTS_INLINE);
  const VkViewport viewport{0, 0, static_cast<float>(job.width), static_cast<float>(job.height), 0, 1};
  vkCmdSetViewport(c, 0, 1, &viewport);
  const VkDeviceSize offset = 0;
  vkCmdBindVertexBuffers(c, 0, 1, &v.current.vertices.buffer, &offset);
  VkPipeline bound = VK_NULL_HANDLE;
  bool drawn = true;
  for (std::size_t i = 0; i < job.state_count && drawn; ++i) {
    const NativeDrawState& s = job.states[i];
    if (s.vertex_count == 0) continue;
    const VkPipeline pipeline = native_pipeline(s);
    // The texture set is asked for only once there is a pipeline, so a null set stands for either
    // failure.
    const VkDescriptorSet set = pipeline != VK_NULL_HANDLE ? draw_texture_set(job, i, textures) : VK_NULL_HANDLE;
    if (set == VK_NULL_HANDLE) {
      drawn = false;
      break;
    }
    // Draws in a row with the same pipeline skip the bind.
    if (pipeline != bound) vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    bound = pipeline;
    // Scissor ends are inclusive, so x1 = 0 and x2 = 479 give a width of 480. The max turns an
    // inverted scissor, such as 10 to 8, into an empty one instead of letting -1 wrap to a huge
    // unsigned width.
    const VkRect2D scissor{{s.scissor_x1, s.scissor_y1},
                           {static_cast<u32>(std::max(s.scissor_x2 - s.scissor_x1 + 1, 0)),
                            static_cast<u32>(std::max(s.scissor_y2 - s.scissor_y1 + 1, 0))}};
    vkCmdSetScissor(c, 0, 1, &scissor);
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 gives 1.0, about 0.5
    // and 0. These constants feed the blend factor that ge_blend_factor returns for codes above 5.
    const float constants[4] = {static_cast<float>((s.fixed_colour >> 16) & 255) / 255.0f,
                                static_cast<float>((s.fixed_colour >> 8) & 255) / 255.0f,
                                static_cast<float>(s.fixed_colour & 255) / 255.0f, 1.0f};
    vkCmdSetBlendConstants(c, constants);
    const PushState push = push_state(job, s);
    vkCmdPushConstants(c, v.native_layout, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof push, &push);
    vkCmdBindDescriptorSets(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.native_layout, 0, 1, &set, 0, nullptr);
    vkCmdDraw(c, s.vertex_count, 1, s.first_vertex, 0);
    ++v.counters.draw_calls;
    v.counters.primitives += s.vertex_count / 3;
  }
  // Reached after a failed draw too, since a command buffer cannot be ended inside a render pass.
  vkCmdEndRenderPass(c);
  if (multisampled) {
    plan.colour->twin_holds = plan.depth->twin_holds = true;
    plan.colour->twin_area = plan.depth->twin_area = area;
    // Set for depth alone: the pass has resolved the colour into its surface, while the new depth
    // exists only in the twin.
    plan.depth->twin_newer = true;
  }
  v.current_samples = 1;
  return drawn;
}

// What a recording notes of a surface, put back when its commands are never submitted.
struct SurfaceNotes {
  VkImageLayout layout;
  VkImageLayout twin_layout;
  bool twin_holds;
  bool twin_newer;
};

SurfaceNotes notes_of(const SurfaceImage& s) { return {s.layout, s.twin_layout, s.twin_holds, s.twin_newer}; }

void put_back(SurfaceImage& s, const SurfaceNotes& n) {
  s.layout = n.layout;
  s.twin_layout = n.twin_layout;
  s.twin_holds = n.twin_holds;
  s.twin_newer = n.twin_newer;
}

// Expects the current set to be idle, which next_command_slot sees to, as its mapped buffers are
// overwritten and its command buffer is reset. Buffers must already be large enough, so
// ensure_buffers comes before it.
bool record_and_submit(const NativeFrameJob& job, JobPlan& plan, JobTextures& textures) {
  VulkanState& v = vulkan_state();
  VulkanKept& k = vulkan_kept();
  if (plan.colour_upload) std::memcpy(v.current.colour_upload.mapped, job.colour_pixels, plan.bytes);
  if (plan.depth_upload) std::memcpy(v.current.depth_upload.mapped, job.depth_pixels, plan.bytes);
  if (job.vertex_count != 0) std::memcpy(v.current.vertices.mapped, job.vertices, job.vertex_count * sizeof(NativeVertex));
  const VkCommandBuffer c = v.current.commands;
  // The layouts the recording notes hold only once its commands are submitted.
  const SurfaceNotes colour_notes = notes_of(*plan.colour);
  const SurfaceNotes depth_notes = notes_of(*plan.depth);
  vkResetCommandBuffer(c, 0);
  VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  vkBeginCommandBuffer(c, &begin);
  // Copies are not allowed inside a render pass, and the draws sample these textures, so the
  // uploads are recorded first.
  record_texture_uploads(c, textures);
  if (plan.colour_upload) record_transfer(c, *plan.colour, v.current.colour_upload.buffer, true);
  if (plan.depth_upload) record_transfer(c, *plan.depth, v.current.depth_upload.buffer, true);
  const bool drawn = record_draws(c, job, plan, textures);
  if (drawn && plan.colour_download) record_transfer(c, *plan.colour, v.colour_download.buffer, false);
  if (drawn && plan.depth_download) record_transfer(c, *plan.depth, v.depth_download.buffer, false);
  vkEndCommandBuffer(c);
  if (!drawn) {
    // Nothing will be submitted, so the images keep their old layouts; leaving the recorded ones
    // in place would give later barriers a wrong old layout.
    put_back(*plan.colour, colour_notes);
    put_back(*plan.depth, depth_notes);
    return false;
  }
  // The fence is reset only just before the submission that signals it.
  vkResetFences(v.device, 1, &v.current.fence);
  VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
  submit.commandBufferCount = 1;
  submit.pCommandBuffers = &c;
  VkResult result =
      vulkan_call("vkQueueSubmit (native)", [&] { return vkQueueSubmit(v.queue, 1, &submit, v.current.fence); });
  if (result != VK_SUCCESS) {
    put_back(*plan.colour, colour_notes);
    put_back(*plan.depth, depth_notes);
    return report_vulkan_failure("vkQueueSubmit (native)", result);
  }
  // Downloads can be read only after the fence, and a job that used transient textures must finish
  // before finish_job_textures runs. Without either, the processor goes on while the device draws.
  if (plan.colour_download || plan.depth_download || textures.used_transient) {
    result = timed_fence_wait(v.current.fence);
    if (result != VK_SUCCESS) return report_vulkan_failure("vkWaitForFences (native)", result);
    if (plan.colour_download) std::memcpy(job.colour_pixels, v.colour_download.mapped, plan.bytes);
    if (plan.depth_download) std::memcpy(job.depth_pixels, v.depth_download.mapped, plan.bytes);
  } else {
    // Tells next_command_slot that this set is still running and must be exchanged before the next
    // recording. The rising serial lets it find the oldest set when all spares are busy.
    k.job_pending = true;
    v.current.serial = ++v.last_serial;
    ++k.jobs_not_waited;
  }
  if (plan.colour_download) ++v.counters.surface_round_trips;
  return true;
}

}  // namespace

bool render_native_frame(const NativeFrameJob& job) {
  ScopeTimer timer(vulkan_kept().native_job_time);
  // Must come before ensure_buffers and the recording, which both work on whatever set is current.
  next_command_slot();
  JobPlan plan = plan_job(job);
  plan.colour = get_surface_image(plan.colour_id, job.width, job.height, false);
  if (plan.colour == nullptr) return false;
  plan.depth = get_surface_image(plan.depth_id, job.width, job.height, true);
  if (plan.depth == nullptr) return false;
  choose_samples(plan, job);
  if (!make_framebuffer(plan, job) || !ensure_buffers(plan, job)) return false;
  JobTextures textures;
  const bool drawn = prepare_job_textures(job, textures) && record_and_submit(job, plan, textures);
  // Runs whether or not the job was drawn, so textures prepared before a failure are finished too.
  finish_job_textures(textures);
  return drawn;
}

void reset_native_frame_for_tests() { bias_and_gain.reset(); }

}  // namespace talvok
