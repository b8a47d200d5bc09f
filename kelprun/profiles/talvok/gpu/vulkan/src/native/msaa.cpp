/*
 * Builds and uses the multisampled side of native drawing, with its shared objects in the
 * VulkanState. choose_msaa runs first and makes one render pass per usable sample count plus the
 * depth-copy objects. For a job, ensure_surface_twin gives the colour and the depth surface a
 * multisampled twin, and msaa_framebuffer joins both twins with the single-sample colour image.
 * The pass resolves colour by itself but leaves depth in the twin, so copy_depth_from_twin draws
 * it back into the surface. Replacing a twin waits for the device and drops the cached
 * framebuffers.
 */
#include "native/msaa.h"

#include <cstdio>

#include "device/fullscreen_pipeline.h"
#include "device/shader_modules.h"
#include "device/vulkan_support.h"
#include "native/native_pipelines.h"

namespace talvok {

namespace {

// Each depth twin that has been copied holds one set until it is destroyed, so this limits how
// many can hold one at a time.
constexpr u32 kDepthCopySets = 64;

// Any count other than 4 becomes 2, so a single-sample image must not take its count from here.
VkSampleCountFlagBits sample_bit(int samples) { return samples == 4 ? VK_SAMPLE_COUNT_4_BIT : VK_SAMPLE_COUNT_2_BIT; }

// The sample counts both native formats allow (0 when either query fails).
VkSampleCountFlags native_sample_counts() {
  const VulkanState& v = vulkan_state();
  VkImageFormatProperties colour{};
  VkImageFormatProperties depth{};
  if (vkGetPhysicalDeviceImageFormatProperties(v.physical_device, kNativeColourFormat, VK_IMAGE_TYPE_2D,
                                               VK_IMAGE_TILING_OPTIMAL, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT, 0,
                                               &colour) != VK_SUCCESS ||
      vkGetPhysicalDeviceImageFormatProperties(
          v.physical_device, kNativeDepthFormat, VK_IMAGE_TYPE_2D, VK_IMAGE_TILING_OPTIMAL,
          VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, 0, &depth) != VK_SUCCESS) {
    return 0;
  }
  // Colour and depth are drawn in one subpass and need the same count, so only counts both formats
  // accept remain: colour 1, 2 and 4 with depth 1 and 4 leaves 1 and 4.
  return colour.sampleCounts & depth.sampleCounts;
}

// Both twins are loaded, so a job can go on drawing over what an earlier one left in them. The
// third attachment is the single-sample resolve target, whose old pixels in the render area are
// replaced and need no load. The order colour, depth, resolve must match the views in
// msaa_framebuffer.
bool make_msaa_pass(int samples, VkRenderPass& out) {
  const VkImageLayout colour_layout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
  const VkImageLayout depth_layout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
  const VkAttachmentDescription attachments[3] = {
      native_attachment(kNativeColourFormat, sample_bit(samples), VK_ATTACHMENT_LOAD_OP_LOAD, colour_layout),
      native_attachment(kNativeDepthFormat, sample_bit(samples), VK_ATTACHMENT_LOAD_OP_LOAD, depth_layout),
      native_attachment(kNativeColourFormat, VK_SAMPLE_COUNT_1_BIT, VK_ATTACHMENT_LOAD_OP_DONT_CARE, colour_layout)};
  const VkAttachmentReference colour{0, colour_layout};
  const VkAttachmentReference depth{1, depth_layout};
  const VkAttachmentReference resolve{2, colour_layout};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.colorAttachmentCount = 1;
  subpass.pColorAttachments = &colour;
  subpass.pResolveAttachments = &resolve;
  subpass.pDepthStencilAttachment = &depth;
  VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
  info.attachmentCount = 3;
  info.pAttachments = attachments;
  info.subpassCount = 1;
  info.pSubpasses = &subpass;
  return vkCreateRenderPass(vulkan_state().device, &info, nullptr, &out) == VK_SUCCESS;
}

// A pass with a depth attachment and no colour. The old depth is not loaded because the copy
// replaces it inside the render area.
bool make_depth_copy_pass() {
  VulkanState& v = vulkan_state();
  const VkImageLayout layout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
  const VkAttachmentDescription depth =
      native_attachment(kNativeDepthFormat, VK_SAMPLE_COUNT_1_BIT, VK_ATTACHMENT_LOAD_OP_DONT_CARE, layout);
  const VkAttachmentReference reference{0, layout};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.pDepthStencilAttachment = &reference;
  VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
  info.attachmentCount = 1;
  info.pAttachments = &depth;
  info.subpassCount = 1;
  info.pSubpasses = &subpass;
  return vkCreateRenderPass(v.device, &info, nullptr, &v.depth_copy_pass) == VK_SUCCESS;
}

bool make_depth_copy_layout_and_pool() {
  VulkanState& v = vulkan_state();
  VkPipelineLayoutCreateInfo layout{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
  layout.setLayoutCount = 1;
  layout.pSetLayouts = &v.native_set_layout;
  if (vkCreatePipelineLayout(v.device, &layout, nullptr, &v.depth_copy_layout) != VK_SUCCESS) return false;
  const VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kDepthCopySets};
  VkDescriptorPoolCreateInfo pool{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  // destroy_surface_twin returns sets one at a time, which Vulkan allows only for a pool made with
  // this flag.
  pool.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
  pool.maxSets = kDepthCopySets;
  pool.poolSizeCount = 1;
  pool.pPoolSizes = &size;
  return vkCreateDescriptorPool(v.device, &pool, nullptr, &v.depth_copy_pool) == VK_SUCCESS;
}

bool make_depth_copy_pipeline(VkShaderModule vertex) {
  VulkanState& v = vulkan_state();
  return make_fullscreen_pipeline({vertex, v.depth_copy_fragment, v.depth_copy_layout, v.depth_copy_pass, false, true},
                                  v.depth_copy_pipeline) == VK_SUCCESS;
}

// The depth-copy objects; false when any of them cannot be made.
bool make_depth_copy() {
  VulkanState& v = vulkan_state();
  const ShaderCode fragment = depth_copy_fragment_code();
  v.depth_copy_fragment = make_shader_module(fragment.words, fragment.bytes);
  const ShaderCode vertex_code = fullscreen_vertex_code();
  const VkShaderModule vertex = make_shader_module(vertex_code.words, vertex_code.bytes);
  // The order matters: the pipeline needs both shader modules, the pass and the layout, and the
  // chain stops at the first failure. Whatever was made by then stays in the state for
  // destroy_msaa_resources.
  bool made = v.depth_copy_fragment != VK_NULL_HANDLE && vertex != VK_NULL_HANDLE && make_depth_copy_pass() &&
              make_depth_copy_layout_and_pool() && make_depth_copy_pipeline(vertex);
  // A pipeline does not need its shader modules once it is created, so the vertex module goes here
  // on success and failure alike.
  if (vertex != VK_NULL_HANDLE) vkDestroyShaderModule(v.device, vertex, nullptr);
  return made;
}

// twin_layout follows the commands as recorded, not as executed, so barriers have to be recorded
// in the order the command buffers are submitted.
void twin_layout_change(VkCommandBuffer c, SurfaceImage& s, VkImageLayout layout) {
  if (s.twin_layout == layout) return;
  image_barrier(c, s.twin.image, s.depth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT, s.twin_layout,
                layout);
  s.twin_layout = layout;
}

VkImageLayout attachment_layout(const SurfaceImage& s) {
  return s.depth ? VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL : VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
}

// Vulkan forbids destroying a framebuffer that a running submission uses, so the device must be
// done with them before this is called.
void destroy_framebuffer_map(auto& framebuffers) {
  for (auto& [key, framebuffer] : framebuffers) vkDestroyFramebuffer(vulkan_state().device, framebuffer, nullptr);
  framebuffers.clear();
}

// The depth surface's own framebuffer of the depth-copy pass; null when it cannot be made.
VkFramebuffer depth_copy_framebuffer(const SurfaceImage& depth) {
  VulkanState& v = vulkan_state();
  u32 id = 0;
  for (const auto& [surface_id, surface] : v.surfaces) {
    // The cache is keyed by surface id, which is found by comparing addresses. The argument must
    // therefore be the element inside v.surfaces, not a copy of it.
    if (&surface == &depth) id = surface_id;
  }
  if (const auto found = v.depth_copy_framebuffers.find(id); found != v.depth_copy_framebuffers.end()) {
    return found->second;
  }
  const VkFramebuffer made = create_framebuffer(v.depth_copy_pass, &depth.image.view, 1, depth.width, depth.height);
  if (made != VK_NULL_HANDLE) v.depth_copy_framebuffers[id] = made;
  return made;
}

// The set is made at the first copy and kept with the twin, since it points at the twin's view.
bool ensure_depth_copy_set(SurfaceImage& depth) {
  VulkanState& v = vulkan_state();
  if (depth.twin_depth_set != VK_NULL_HANDLE) return true;
  VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  allocate.descriptorPool = v.depth_copy_pool;
  allocate.descriptorSetCount = 1;
  allocate.pSetLayouts = &v.native_set_layout;
  if (vkAllocateDescriptorSets(v.device, &allocate, &depth.twin_depth_set) != VK_SUCCESS) {
    // Put back to null so that the next call tries again instead of taking the set as made.
    depth.twin_depth_set = VK_NULL_HANDLE;
    return false;
  }
  // The layout named here is the one the twin must be in when the draw runs; copy_depth_from_twin
  // changes it just before the pass.
  const VkDescriptorImageInfo image{v.native_samplers[0], depth.twin.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
  write.dstSet = depth.twin_depth_set;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  write.pImageInfo = &image;
  vkUpdateDescriptorSets(v.device, 1, &write, 0, nullptr);
  return true;
}

}  // namespace

void choose_msaa() {
  VulkanState& v = vulkan_state();
  v.msaa_max = 1;
  const VkSampleCountFlags counts = native_sample_counts();
  for (int samples : {2, 4}) {
    // Counts are tested one by one because a device may offer 4 without 2; msaa_max is then 4
    // while the pass for 2 stays null.
    if ((counts & static_cast<VkSampleCountFlags>(sample_bit(samples))) == 0) continue;
    if (!make_msaa_pass(samples, v.msaa_passes[samples == 4 ? 1 : 0])) return;
    v.msaa_max = samples;
  }
  if (v.msaa_max == 1) {
    std::printf("[vulkan] no multisampling for the framebuffer's formats: MSAA is not drawn\n");
    return;
  }
  // Without the copy, depth drawn into a twin could not get back to its surface, so the limit
  // falls to 1 and job_sample_count then chooses single-sample drawing.
  if (!make_depth_copy()) v.msaa_max = 1;
  std::printf("[vulkan] MSAA: up to %d samples\n", v.msaa_max);
}

// The device must be idle here, as nothing below waits. Handles are set to null and maps emptied,
// so a second call finds nothing to destroy. The surfaces' twins are not touched;
// destroy_surface_twin handles those.
void destroy_msaa_resources() {
  VulkanState& v = vulkan_state();
  const VkDevice d = v.device;
  destroy_framebuffer_map(v.msaa_framebuffers);
  destroy_framebuffer_map(v.depth_copy_framebuffers);
  for (auto& [key, pipeline] : v.msaa_pipelines) vkDestroyPipeline(d, pipeline, nullptr);
  v.msaa_pipelines.clear();
  for (VkRenderPass& pass : v.msaa_passes) {
    if (pass != VK_NULL_HANDLE) vkDestroyRenderPass(d, pass, nullptr);
    pass = VK_NULL_HANDLE;
  }
  if (v.depth_copy_pipeline != VK_NULL_HANDLE) vkDestroyPipeline(d, v.depth_copy_pipeline, nullptr);
  if (v.depth_copy_layout != VK_NULL_HANDLE) vkDestroyPipelineLayout(d, v.depth_copy_layout, nullptr);
  if (v.depth_copy_pass != VK_NULL_HANDLE) vkDestroyRenderPass(d, v.depth_copy_pass, nullptr);
  if (v.depth_copy_pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d, v.depth_copy_pool, nullptr);
  if (v.depth_copy_fragment != VK_NULL_HANDLE) vkDestroyShaderModule(d, v.depth_copy_fragment, nullptr);
  v.depth_copy_pipeline = VK_NULL_HANDLE;
  v.depth_copy_layout = VK_NULL_HANDLE;
  v.depth_copy_pass = VK_NULL_HANDLE;
  v.depth_copy_pool = VK_NULL_HANDLE;
  v.depth_copy_fragment = VK_NULL_HANDLE;
}

VkRenderPass msaa_pass(int samples) {
  if (samples < 2) return VK_NULL_HANDLE;
  // Index 0 holds the pass for 2 samples and index 1 the one for 4, the same rule choose_msaa
  // fills them by.
  return vulkan_state().msaa_passes[samples == 4 ? 1 : 0];
}

// A twin with the right count is kept with its contents. Otherwise the old one is destroyed, which
// can stall on the device, and a new one is made. The new twin's first layout change is recorded
// into the given commands, so this must be called outside a render pass.
bool ensure_surface_twin(VkCommandBuffer commands, SurfaceImage& s, int samples) {
  const int n = samples == 4 ? 4 : 2;
  if (s.twin.image != VK_NULL_HANDLE && s.twin_samples == n) return true;
  destroy_surface_twin(s);
  const VkImageUsageFlags usage = s.depth ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT
                                          : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
  if (!create_image(s.depth ? kNativeDepthFormat : kNativeColourFormat, s.width, s.height, usage,
                    s.depth ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT, 1, kQuietImageMessages, s.twin,
                    sample_bit(n))) {
    // Clears up whatever part of the image was made before the failure, so that the surface is
    // left without a twin.
    destroy_image(s.twin);
    return false;
  }
  // A new image has undefined contents, and the passes load their attachments, so the twin must
  // not count as holding a picture until a job has drawn into it.
  s.twin_holds = false;
  s.twin_samples = n;
  twin_layout_change(commands, s, attachment_layout(s));
  return true;
}

void destroy_surface_twin(SurfaceImage& s) {
  VulkanState& v = vulkan_state();
  if (s.twin.image == VK_NULL_HANDLE) return;
  // Submissions nobody waited for may still use the twin, its framebuffers or its set, so all of
  // them must finish before anything is destroyed. A surface without a twin returns above and
  // costs no wait.
  timed_device_wait();
  destroy_framebuffer_map(v.msaa_framebuffers);
  destroy_framebuffer_map(v.depth_copy_framebuffers);
  destroy_image(s.twin);
  // Gives the set back to the pool; it names the view just destroyed and could not serve a new
  // twin.
  if (s.twin_depth_set != VK_NULL_HANDLE) vkFreeDescriptorSets(v.device, v.depth_copy_pool, 1, &s.twin_depth_set);
  s.twin_samples = 0;
  s.twin_holds = false;
  s.twin_newer = false;
  s.twin_area = SurfaceArea{};
  // The next image starts in the undefined layout, and the first barrier in ensure_surface_twin
  // uses this value as its old layout.
  s.twin_layout = VK_IMAGE_LAYOUT_UNDEFINED;
  s.twin_depth_set = VK_NULL_HANDLE;
}

// The framebuffer key from the native frame holds surface ids but no sample count. That works
// because changing a twin's count goes through destroy_surface_twin, which empties this map. Both
// twins must exist with the given count before the call. A failed creation is not cached, so a
// later job tries again.
VkFramebuffer msaa_framebuffer(u64 key, const SurfaceImage& colour, const SurfaceImage& depth, int samples) {
  VulkanState& v = vulkan_state();
  if (const auto found = v.msaa_framebuffers.find(key); found != v.msaa_framebuffers.end()) return found->second;
  const VkImageView views[3] = {colour.twin.view, depth.twin.view, colour.image.view};
  const VkFramebuffer made = create_framebuffer(msaa_pass(samples), views, 3, colour.width, colour.height);
  if (made != VK_NULL_HANDLE) v.msaa_framebuffers[key] = made;
  return made;
}

// Draws the twin's depth into the surface with a fullscreen pipeline that samples the twin. It
// records barriers and a pass of its own, so it must be called outside any render pass. When the
// twin, pipeline, set or framebuffer is missing it returns before recording anything.
void copy_depth_from_twin(VkCommandBuffer c, SurfaceImage& s) {
  VulkanState& v = vulkan_state();
  if (s.twin.image == VK_NULL_HANDLE || v.depth_copy_pipeline == VK_NULL_HANDLE) return;
  ++v.msaa.depth_copies;
  if (!ensure_depth_copy_set(s)) return;
  const VkFramebuffer framebuffer = depth_copy_framebuffer(s);
  if (framebuffer == VK_NULL_HANDLE) return;
  // A width of 0 means no area was noted, and the whole surface is copied.
  const SurfaceArea a = s.twin_area.width != 0 ? s.twin_area : SurfaceArea{0, 0, s.width, s.height};
  twin_layout_change(c, s, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
  surface_layout_change(c, s, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, true);
  VkRenderPassBeginInfo begin{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
  begin.renderPass = v.depth_copy_pass;
  begin.framebuffer = framebuffer;
  begin.renderArea = {{a.x, a.y}, {static_cast<u32>(a.width), static_cast<u32>(a.height)}};
  vkCmdBeginRenderPass(c, &begin, VK_SUBPASS_CONTENTS_INLINE);
  // The viewport spans the whole surface while the render area and scissor cut the copy to the
  // held area, so pixels keep their positions. With a 512 wide surface and an area 480 wide,
  // columns 480 to 511 are not written.
  const VkViewport viewport{0, 0, static_cast<float>(s.width), static_cast<float>(s.height), 0, 1};
  vkCmdSetViewport(c, 0, 1, &viewport);
  vkCmdSetScissor(c, 0, 1, &begin.renderArea);
  vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.depth_copy_pipeline);
  vkCmdBindDescriptorSets(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.depth_copy_layout, 0, 1, &s.twin_depth_set, 0,
                          nullptr);
  vkCmdDraw(c, 4, 1, 0, 0);
  vkCmdEndRenderPass(c);
  // ensure_surface_twin records no barrier for a twin it keeps, so the twin must already be back
  // in its attachment layout for the next multisampled pass.
  twin_layout_change(c, s, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
}

}  // namespace talvok
