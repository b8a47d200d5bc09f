/*
 * Builds and tears down the Vulkan objects of the 2D batch path, all of them held in the shared
 * `BatchResources` of `vulkan_state()`. `create_2d_pipeline` runs the steps in the order they
 * depend on each other and stops at the first failure, leaving what was made so far in place.
 * Guest textures come later through `make_batch_texture`, with sets from a pool of their own, so
 * `drop_batch_textures` can reset that pool without touching the batch's fixed sets.
 * `destroy_batch_resources` also copes with a half-made state, since it tests the handles before
 * it destroys them.
 */
#include "batch/batch_pipeline.h"

#include <cstdio>

#include "device/fullscreen_pipeline.h"
#include "device/shader_modules.h"
#include "device/vulkan_support.h"
#include "talvok/vulkan/batch_2d_job.h"

namespace talvok {

namespace {

// One set per cached texture. Sets are not freed singly, so the pool fills up until
// `drop_batch_textures` resets it; once it is exhausted, `make_batch_texture` can fail and the
// batch with it.
constexpr u32 kTexturePoolSets = 2048;

// One command buffer and one fence serve every batch, so only one batch can be in flight.
// `record_batch` resets the buffer on its own, which the command pool must have been created to
// allow.
bool create_batch_commands() {
  VulkanState& v = vulkan_state();
  VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
  allocate.commandPool = v.command_pool;
  allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  allocate.commandBufferCount = 1;
  VkResult result = vkAllocateCommandBuffers(v.device, &allocate, &v.batch.commands);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkAllocateCommandBuffers (2D)", result);
  VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  // Signalled from the start: a wait before the first submit returns at once instead of hanging.
  fence.flags = VK_FENCE_CREATE_SIGNALED_BIT;
  result = vkCreateFence(v.device, &fence, nullptr, &v.batch.fence);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateFence (2D)", result);
}

// One R16_UINT attachment read as input attachment 0 and written as colour attachment 0 in the
// same subpass, which depends on itself so that overlapping primitives see each other.
bool create_batch_pass() {
  VulkanState& v = vulkan_state();
  VkAttachmentDescription attachment{};
  attachment.format = VK_FORMAT_R16_UINT;
  attachment.samples = VK_SAMPLE_COUNT_1_BIT;
  // The target's pixels are copied in before the pass begins, so they must be loaded, not cleared.
  attachment.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
  attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  // GENERAL is the layout that allows reading and writing the image in one subpass. With the same
  // layout at both ends the pass makes no transition itself; `record_batch` does them with
  // barriers.
  attachment.initialLayout = attachment.finalLayout = VK_IMAGE_LAYOUT_GENERAL;
  const VkAttachmentReference reference{0, VK_IMAGE_LAYOUT_GENERAL};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.inputAttachmentCount = 1;
  subpass.pInputAttachments = &reference;
  subpass.colorAttachmentCount = 1;
  subpass.pColorAttachments = &reference;
  VkSubpassDependency self{};
  // A barrier inside the pass is only legal if a self-dependency covers it. These stages, accesses
  // and the by-region flag must stay in step with the barrier in `record_draws`.
  self.srcSubpass = self.dstSubpass = 0;
  self.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  self.dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
  self.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  self.dstAccessMask = VK_ACCESS_INPUT_ATTACHMENT_READ_BIT;
  self.dependencyFlags = VK_DEPENDENCY_BY_REGION_BIT;
  VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
  info.attachmentCount = 1;
  info.pAttachments = &attachment;
  info.subpassCount = 1;
  info.pSubpasses = &subpass;
  info.dependencyCount = 1;
  info.pDependencies = &self;
  const VkResult result = vkCreateRenderPass(v.device, &info, nullptr, &v.batch.pass);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateRenderPass (2D)", result);
}

// Texture images have an integer format, which Vulkan cannot filter linearly, so nearest is the
// only valid choice here.
bool create_batch_sampler() {
  VkSamplerCreateInfo sampler{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
  sampler.magFilter = sampler.minFilter = VK_FILTER_NEAREST;
  sampler.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
  sampler.addressModeU = sampler.addressModeV = sampler.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
  const VkResult result = vkCreateSampler(vulkan_state().device, &sampler, nullptr, &vulkan_state().batch.sampler);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateSampler (2D)", result);
}

bool create_set_layout(const VkDescriptorSetLayoutBinding* bindings, u32 count, VkDescriptorSetLayout& out,
                       const char* message) {
  VkDescriptorSetLayoutCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
  info.bindingCount = count;
  info.pBindings = bindings;
  const VkResult result = vkCreateDescriptorSetLayout(vulkan_state().device, &info, nullptr, &out);
  return result == VK_SUCCESS || report_vulkan_failure(message, result);
}

// Set 0 holds what stays bound for a whole batch: the target as input attachment, then primitives,
// rows and checkpoints in bindings 1 to 3, the order `write_batch_set` fills them in. Set 1 holds
// a single texture, so a change of draw state rebinds that set alone.
bool create_batch_layouts() {
  BatchResources& b = vulkan_state().batch;
  const VkShaderStageFlags fragment = VK_SHADER_STAGE_FRAGMENT_BIT;
  const VkDescriptorSetLayoutBinding bindings[4] = {
      {0, VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT, 1, fragment, nullptr},
      {1, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 1, VK_SHADER_STAGE_VERTEX_BIT | fragment, nullptr},
      {2, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 1, fragment, nullptr},
      {3, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 1, fragment, nullptr}};
  const VkDescriptorSetLayoutBinding texture{0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, fragment, nullptr};
  return create_set_layout(bindings, 4, b.set_layout, "vkCreateDescriptorSetLayout (2D)") &&
         create_set_layout(&texture, 1, b.texture_layout, "vkCreateDescriptorSetLayout (2D texture)");
}

// The first pool is sized exactly for two sets: the batch set (one input attachment, three storage
// buffers) and the blank texture's (one image sampler). Another fixed set or binding needs larger
// numbers here.
bool create_batch_pools() {
  BatchResources& b = vulkan_state().batch;
  const VkDescriptorPoolSize sizes[3] = {{VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT, 1},
                                         {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 3},
                                         {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1}};
  VkDescriptorPoolCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  info.maxSets = 2;
  info.poolSizeCount = 3;
  info.pPoolSizes = sizes;
  VkResult result = vkCreateDescriptorPool(vulkan_state().device, &info, nullptr, &b.pool);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateDescriptorPool (2D)", result);
  const VkDescriptorPoolSize textures{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kTexturePoolSets};
  info.maxSets = kTexturePoolSets;
  info.poolSizeCount = 1;
  info.pPoolSizes = &textures;
  result = vkCreateDescriptorPool(vulkan_state().device, &info, nullptr, &b.texture_pool);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateDescriptorPool (2D textures)", result);
}

bool allocate_set(VkDescriptorPool pool, VkDescriptorSetLayout layout, VkDescriptorSet& out, const char* message) {
  VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  allocate.descriptorPool = pool;
  allocate.descriptorSetCount = 1;
  allocate.pSetLayouts = &layout;
  const VkResult result = vkAllocateDescriptorSets(vulkan_state().device, &allocate, &out);
  return result == VK_SUCCESS || report_vulkan_failure(message, result);
}

bool create_batch_pipeline_layout() {
  BatchResources& b = vulkan_state().batch;
  // The array position is the set number: `record_batch` binds the batch set at 0 and
  // `record_draws` the texture at 1.
  const VkDescriptorSetLayout layouts[2] = {b.set_layout, b.texture_layout};
  // The stages and size must match the `vkCmdPushConstants` call in `record_draws`, which pushes
  // the start of a `Batch2DState`.
  const VkPushConstantRange push{VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                                 static_cast<u32>(kBatch2DPushBytes)};
  VkPipelineLayoutCreateInfo info{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
  info.setLayoutCount = 2;
  info.pSetLayouts = layouts;
  info.pushConstantRangeCount = 1;
  info.pPushConstantRanges = &push;
  const VkResult result = vkCreatePipelineLayout(vulkan_state().device, &info, nullptr, &b.layout);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreatePipelineLayout (2D)", result);
}

// The modules go as soon as the pipeline exists or could not be made.
bool create_batch_graphics_pipeline() {
  VulkanState& v = vulkan_state();
  const ShaderCode vertex_code = batch_vertex_code();
  const ShaderCode fragment_code = batch_fragment_code();
  const VkShaderModule vertex = make_shader_module(vertex_code.words, vertex_code.bytes);
  const VkShaderModule fragment = make_shader_module(fragment_code.words, fragment_code.bytes);
  bool made = false;
  if (vertex == VK_NULL_HANDLE || fragment == VK_NULL_HANDLE) {
    std::printf("[vulkan] the 2D shaders were not accepted\n");
  } else {
    FullscreenPipeline description{vertex, fragment, v.batch.layout, v.batch.pass, false, false};
    // The target has a single 16-bit channel, so red carries the whole pixel.
    description.write_mask = VK_COLOR_COMPONENT_R_BIT;
    description.call = "vkCreateGraphicsPipelines (2D)";
    const VkResult result = make_fullscreen_pipeline(description, v.batch.pipeline);
    made = result == VK_SUCCESS || report_vulkan_failure("vkCreateGraphicsPipelines (2D)", result);
  }
  // Either module may exist without the other, so each is tested by itself. A finished pipeline no
  // longer needs its modules.
  if (vertex != VK_NULL_HANDLE) vkDestroyShaderModule(v.device, vertex, nullptr);
  if (fragment != VK_NULL_HANDLE) vkDestroyShaderModule(v.device, fragment, nullptr);
  return made;
}

}  // namespace

// Needs the sampler and the texture layout, so it cannot run before those steps of
// `create_2d_pipeline`. On failure the image may already exist: the caller has to pass the texture
// to `destroy_batch_texture`. The image has no contents yet; `record_texture_uploads` fills it.
bool make_batch_texture(BatchTexture& texture, int width, int height, VkDescriptorPool pool) {
  BatchResources& b = vulkan_state().batch;
  if (!create_image(VK_FORMAT_R8G8B8A8_UINT, width, height, VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
                    VK_IMAGE_ASPECT_COLOR_BIT, 1, kPlainImageMessages, texture.image) ||
      !allocate_set(pool, b.texture_layout, texture.set, "vkAllocateDescriptorSets (texture)")) {
    return false;
  }
  // Names the layout the image will have when it is drawn with, not the one it has now. The
  // upload's second barrier brings it there before the first draw.
  VkDescriptorImageInfo image{b.sampler, texture.image.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
  write.dstSet = texture.set;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  write.pImageInfo = &image;
  vkUpdateDescriptorSets(vulkan_state().device, 1, &write, 0, nullptr);
  return true;
}

void destroy_batch_texture(BatchTexture& texture) {
  destroy_image(texture.image);
  texture.set = VK_NULL_HANDLE;  // freed with its pool
}

// The order matters: the blank texture needs sampler, layouts and pools, the pipeline layout needs
// both set layouts, and the pipeline needs that layout and the pass. The blank texture takes its
// set from the fixed pool, so it outlives a texture drop.
bool create_2d_pipeline() {
  VulkanState& v = vulkan_state();
  BatchResources& b = v.batch;
  if (!create_batch_commands() || !create_batch_pass() || !create_batch_sampler() || !create_batch_layouts() ||
      !create_batch_pools() || !allocate_set(b.pool, b.set_layout, b.set, "vkAllocateDescriptorSets (2D)") ||
      !make_batch_texture(b.blank, 1, 1, b.pool) || !create_batch_pipeline_layout() ||
      !create_batch_graphics_pipeline()) {
    return false;
  }
  b.ready = true;
  return true;
}

// The reset gives back every texture set at once, which is why `destroy_batch_texture` only
// forgets its handle. The next batch finds the map empty and makes and uploads its textures again.
void drop_batch_textures() {
  BatchResources& b = vulkan_state().batch;
  for (auto& [key, texture] : b.textures) destroy_batch_texture(texture);
  b.textures.clear();
  if (b.texture_pool != VK_NULL_HANDLE) vkResetDescriptorPool(vulkan_state().device, b.texture_pool, 0);
}

void destroy_batch_resources() {
  VulkanState& v = vulkan_state();
  const VkDevice d = v.device;
  if (d == VK_NULL_HANDLE) return;
  BatchResources& b = v.batch;
  // Comes first because it resets the texture pool, which must still exist.
  drop_batch_textures();
  destroy_batch_texture(b.blank);
  // The framebuffer refers to the target's image view, so it goes before the image.
  if (b.framebuffer != VK_NULL_HANDLE) vkDestroyFramebuffer(d, b.framebuffer, nullptr);
  destroy_image(b.target);
  for (HostBuffer* buffer : {&b.upload, &b.download, &b.primitives, &b.rows, &b.checkpoints, &b.texture_staging}) {
    destroy_host_buffer(*buffer);
  }
  if (b.pipeline != VK_NULL_HANDLE) vkDestroyPipeline(d, b.pipeline, nullptr);
  if (b.layout != VK_NULL_HANDLE) vkDestroyPipelineLayout(d, b.layout, nullptr);
  if (b.pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d, b.pool, nullptr);
  if (b.texture_pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d, b.texture_pool, nullptr);
  if (b.set_layout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(d, b.set_layout, nullptr);
  if (b.texture_layout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(d, b.texture_layout, nullptr);
  if (b.sampler != VK_NULL_HANDLE) vkDestroySampler(d, b.sampler, nullptr);
  if (b.pass != VK_NULL_HANDLE) vkDestroyRenderPass(d, b.pass, nullptr);
  if (b.fence != VK_NULL_HANDLE) vkDestroyFence(d, b.fence, nullptr);
  // Clears `ready`, `blank_uploaded` and the stale handles, so a later `create_2d_pipeline` starts
  // afresh. The command buffer is just forgotten here, as it belongs to the state's command pool.
  b = BatchResources{};
}

}  // namespace talvok
