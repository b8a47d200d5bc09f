/*
 * Builds the Vulkan objects that native draws share and turns a draw's state into a graphics
 * pipeline. create_native_pipelines has to succeed first: it fills VulkanState with command sets,
 * the render pass, samplers, descriptor pools, layouts, shader modules and the blank texture.
 * After that native_pipeline forms a key from the draw state and the current sample count, and
 * calls make_native_pipeline on a miss. The handles live in VulkanState, so the creation steps
 * return only success or failure, and destroy_native_resources can free what a half-finished start
 * left there.
 */
#include "native/native_pipelines.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "device/injected_failure.h"
#include "device/shader_modules.h"
#include "device/vulkan_support.h"
#include "native/command_slots.h"
#include "native/msaa.h"
#include "native/native_choices.h"
#include "native/native_textures.h"
#include "native/surface_images.h"
#include "native/surface_textures.h"
#include "native/surface_transfers.h"

namespace talvok {

namespace {

// Size of the push constant block that both shader stages see. 128 bytes is the least Vulkan makes
// a device offer, so a larger block would need a check of the device limit.
constexpr u32 kStateBytes = 128;
// Sets in the kept pool and in the transient pool, each. A texture takes one set per sampler it is
// drawn with, so this bounds texture and sampler pairs, not textures.
constexpr u32 kPoolSets = 8192;

bool make_command_set(CommandSet& set, const char* allocate_message, const char* fence_message) {
  VulkanState& v = vulkan_state();
  VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
  allocate.commandPool = v.command_pool;
  allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  allocate.commandBufferCount = 1;
  VkResult result = vkAllocateCommandBuffers(v.device, &allocate, &set.commands);
  if (result != VK_SUCCESS) return report_vulkan_failure(allocate_message, result);
  VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  // The fence starts signalled because nothing has been submitted with it yet: a wait on a set
  // that was not used before returns at once instead of blocking for good.
  fence.flags = VK_FENCE_CREATE_SIGNALED_BIT;
  result = vkCreateFence(v.device, &fence, nullptr, &set.fence);
  return result == VK_SUCCESS || report_vulkan_failure(fence_message, result);
}

// Makes the one-sample pass, with colour as attachment 0 and depth as attachment 1. Both are
// loaded and stored, so drawing adds to what the surfaces hold and the pass itself clears nothing.
bool create_native_pass() {
  VulkanState& v = vulkan_state();
  const VkImageLayout layouts[2] = {VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
                                    VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
  const VkAttachmentDescription attachments[2] = {
      native_attachment(kNativeColourFormat, VK_SAMPLE_COUNT_1_BIT, VK_ATTACHMENT_LOAD_OP_LOAD, layouts[0]),
      native_attachment(kNativeDepthFormat, VK_SAMPLE_COUNT_1_BIT, VK_ATTACHMENT_LOAD_OP_LOAD, layouts[1])};
  VkAttachmentReference colour{0, layouts[0]};
  VkAttachmentReference depth{1, layouts[1]};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.colorAttachmentCount = 1;
  subpass.pColorAttachments = &colour;
  subpass.pDepthStencilAttachment = &depth;
  VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
  info.attachmentCount = 2;
  info.pAttachments = attachments;
  info.subpassCount = 1;
  info.pSubpasses = &subpass;
  const VkResult result = vkCreateRenderPass(v.device, &info, nullptr, &v.native_pass);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateRenderPass (native)", result);
}

// Makes 16 samplers whose index is a set of bits: 1 for linear, 2 for clamp in U, 4 for clamp in
// V, 8 for anisotropic, which is linear as well. Index 11 is 8 + 2 + 1: linear, U clamped, V
// repeated, anisotropic where the device allows. native_sampler_index must use the same bits,
// since draw_texture_set indexes this array with its result.
bool create_native_samplers() {
  VulkanState& v = vulkan_state();
  // A device figure of 32 is cut to 16. A figure of 0 stays 0, and the loop then leaves anisotropy
  // off.
  v.max_anisotropy = v.device_max_anisotropy > 0 ? std::min(v.device_max_anisotropy, 16.0f) : 0.0f;
  for (int i = 0; i < 16; ++i) {
    const bool linear = (i & 1) != 0 || (i & 8) != 0;
    VkSamplerCreateInfo sampler{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    sampler.magFilter = sampler.minFilter = linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    sampler.mipmapMode = linear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
    sampler.addressModeU = (i & 2) != 0 ? VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE : VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler.addressModeV = (i & 4) != 0 ? VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE : VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    sampler.maxLod = 1000;
    if (i >= 8 && v.max_anisotropy > 1) {
      sampler.anisotropyEnable = VK_TRUE;
      sampler.maxAnisotropy = v.max_anisotropy;
    }
    const VkResult result = vkCreateSampler(v.device, &sampler, nullptr, &v.native_samplers[i]);
    if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateSampler (native)", result);
  }
  return true;
}

// Each set holds exactly one combined image sampler, so one number serves as both set limit and
// descriptor count. The pool is made without the flag for freeing single sets, so sets come back
// only when it is reset or destroyed.
bool create_pool(VkDescriptorPool& pool, u32 sets, const char* message) {
  VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, sets};
  VkDescriptorPoolCreateInfo info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  info.maxSets = sets;
  info.poolSizeCount = 1;
  info.pPoolSizes = &size;
  const VkResult result = vkCreateDescriptorPool(vulkan_state().device, &info, nullptr, &pool);
  return result == VK_SUCCESS || report_vulkan_failure(message, result);
}

bool create_layouts() {
  VulkanState& v = vulkan_state();
  // One texture with its sampler at binding 0, read by the fragment stage only. The descriptor
  // write in draw_texture_set relies on the same binding.
  VkDescriptorSetLayoutBinding binding{0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, VK_SHADER_STAGE_FRAGMENT_BIT};
  VkDescriptorSetLayoutCreateInfo layout{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
  layout.bindingCount = 1;
  layout.pBindings = &binding;
  VkResult result = vkCreateDescriptorSetLayout(v.device, &layout, nullptr, &v.native_set_layout);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateDescriptorSetLayout (native)", result);
  if (!create_generation_pools() || !create_pool(v.kept_pool, kPoolSets, "vkCreateDescriptorPool (native)") ||
      !create_pool(v.transient_pool, kPoolSets, "vkCreateDescriptorPool (native)")) {
    return false;
  }
  // The range spans both stages, so a vkCmdPushConstants call into it has to name both stage
  // flags.
  VkPushConstantRange push{VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0, kStateBytes};
  VkPipelineLayoutCreateInfo pipeline_layout{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
  pipeline_layout.setLayoutCount = 1;
  pipeline_layout.pSetLayouts = &v.native_set_layout;
  pipeline_layout.pushConstantRangeCount = 1;
  pipeline_layout.pPushConstantRanges = &push;
  result = vkCreatePipelineLayout(v.device, &pipeline_layout, nullptr, &v.native_layout);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreatePipelineLayout (native)", result);
}

// Makes both modules before testing either, so when one is refused the other is still in
// VulkanState for destroy_native_resources to free.
bool create_native_modules() {
  VulkanState& v = vulkan_state();
  const ShaderCode vertex = native_vertex_code();
  const ShaderCode fragment = native_fragment_code();
  v.native_vertex = make_shader_module(vertex.words, vertex.bytes);
  v.native_fragment = make_shader_module(fragment.words, fragment.bytes);
  if (v.native_vertex != VK_NULL_HANDLE && v.native_fragment != VK_NULL_HANDLE) return true;
  std::printf("[vulkan] the native shaders were not accepted\n");
  return false;
}

// Builds a pipeline without looking in a cache. samples must be 1, 2 or 4, because the
// rasterization count and the render pass are both picked from it and have to agree. Returns null,
// after a report, when creation fails.
VkPipeline make_native_pipeline(const NativeDrawState& s, int samples) {
  const VulkanState& v = vulkan_state();
  VkPipelineShaderStageCreateInfo stages[2]{};
  stages[0] = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_VERTEX_BIT,
               v.native_vertex, "main"};
  stages[1] = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_FRAGMENT_BIT,
               v.native_fragment, "main"};
  VkVertexInputBindingDescription binding{0, sizeof(NativeVertex), VK_VERTEX_INPUT_RATE_VERTEX};
  // Offsets follow from the sizes: four floats take 16 bytes and two take 8, which gives 0, 16,
  // 24, 40, 56 and 72, the last ending at byte 88. A change to NativeVertex has to be matched
  // here.
  const VkVertexInputAttributeDescription attributes[6] = {
      {0, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 0},  {1, 0, VK_FORMAT_R32G32_SFLOAT, 16},
      {2, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 24}, {3, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 40},
      {4, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 56}, {5, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 72}};
  VkPipelineVertexInputStateCreateInfo input{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
  input.vertexBindingDescriptionCount = 1;
  input.pVertexBindingDescriptions = &binding;
  input.vertexAttributeDescriptionCount = 6;
  input.pVertexAttributeDescriptions = attributes;
  VkPipelineInputAssemblyStateCreateInfo assembly{VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
  assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
  VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
  viewport.viewportCount = 1;
  viewport.scissorCount = 1;
  VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
  raster.depthClampEnable = v.depth_clamp ? VK_TRUE : VK_FALSE;
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  raster.cullMode = VK_CULL_MODE_NONE;
  raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
  raster.lineWidth = 1.0f;
  VkPipelineMultisampleStateCreateInfo multisample{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
  multisample.rasterizationSamples = samples == 4   ? VK_SAMPLE_COUNT_4_BIT
                                    : samples == 2 ? VK_SAMPLE_COUNT_2_BIT
                                                   : VK_SAMPLE_COUNT_1_BIT;
  const NativeDepthState depth_state = native_depth_state(s);
  VkPipelineDepthStencilStateCreateInfo depth{VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
  depth.depthTestEnable = depth_state.test ? VK_TRUE : VK_FALSE;
  depth.depthWriteEnable = depth_state.write ? VK_TRUE : VK_FALSE;
  depth.depthCompareOp = depth_state.compare;
  VkPipelineColorBlendAttachmentState attachment{};
  // The mask starts at zero, so a draw with neither write flag leaves the colour surface alone but
  // can still write depth.
  if (s.colour_write != 0) attachment.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT;
  if (s.alpha_write != 0) attachment.colorWriteMask |= VK_COLOR_COMPONENT_A_BIT;
  if (s.blend_mode != 0 && s.clear == 0) {
    attachment.blendEnable = VK_TRUE;
    // Modes 1 and 2 add the shader's colour unscaled, so any source factor must already be in the
    // shader output. In mode 1 a source of 0.25 with alpha 0.5 over a stored 0.5 gives 0.25 + 0.5
    // * (1 - 0.5) = 0.5. Mode 2 scales the stored colour by the dynamic blend constant.
    attachment.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
    attachment.colorBlendOp = VK_BLEND_OP_ADD;
    if (s.blend_mode == 1) {
      attachment.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    } else if (s.blend_mode == 2) {
      attachment.dstColorBlendFactor = VK_BLEND_FACTOR_CONSTANT_COLOR;
    } else {
      attachment.srcColorBlendFactor = ge_blend_factor(s.blend_source, true);
      attachment.dstColorBlendFactor = ge_blend_factor(s.blend_destination, false);
      attachment.colorBlendOp = ge_blend_op(s.blend_equation);
    }
    // Alpha is not mixed: the source alpha replaces the stored one, if the write mask lets it
    // through.
    attachment.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    attachment.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
    attachment.alphaBlendOp = VK_BLEND_OP_ADD;
  }
  VkPipelineColorBlendStateCreateInfo colour{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
  colour.attachmentCount = 1;
  colour.pAttachments = &attachment;
  // The command buffer must set these three before a draw. In return, one pipeline serves draws
  // that differ only in viewport, scissor or blend constant.
  const VkDynamicState dynamic_states[3] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR,
                                            VK_DYNAMIC_STATE_BLEND_CONSTANTS};
  VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
  dynamic.dynamicStateCount = 3;
  dynamic.pDynamicStates = dynamic_states;
  VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
  info.stageCount = 2;
  info.pStages = stages;
  info.pVertexInputState = &input;
  info.pInputAssemblyState = &assembly;
  info.pViewportState = &viewport;
  info.pRasterizationState = &raster;
  info.pMultisampleState = &multisample;
  info.pDepthStencilState = &depth;
  info.pColorBlendState = &colour;
  info.pDynamicState = &dynamic;
  info.layout = v.native_layout;
  info.renderPass = samples > 1 ? msaa_pass(samples) : v.native_pass;
  VkPipeline pipeline = VK_NULL_HANDLE;
  const VkResult result = vulkan_call("vkCreateGraphicsPipelines (native)", [&] {
    return vkCreateGraphicsPipelines(v.device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline);
  });
  if (result != VK_SUCCESS) {
    report_vulkan_failure("vkCreateGraphicsPipelines (native)", result);
    return VK_NULL_HANDLE;
  }
  return pipeline;
}

}  // namespace

// Needs the device and the command pool in VulkanState. Stops at the first failed step, and sets
// native_ready only at the end, so the flag vouches for the checked steps.
bool create_native_pipelines() {
  VulkanState& v = vulkan_state();
  if (!make_command_set(v.current, "vkAllocateCommandBuffers (native)", "vkCreateFence (native)")) return false;
  for (CommandSlot& slot : v.command_slots) {
    if (!make_command_set(slot.set, "vkAllocateCommandBuffers (native)", "vkCreateFence (native)")) return false;
  }
  if (!create_native_pass() || !create_native_samplers() || !create_layouts() || !create_native_modules() ||
      !create_blank_texture()) {
    return false;
  }
  choose_msaa();
  v.native_ready = true;
  return true;
}

VkAttachmentDescription native_attachment(VkFormat format, VkSampleCountFlagBits samples, VkAttachmentLoadOp load,
                                          VkImageLayout layout) {
  VkAttachmentDescription a{};
  a.format = format;
  a.samples = samples;
  a.loadOp = load;
  a.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  a.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  a.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  // With equal layouts the pass makes no net layout change: the image must be in this layout when
  // the pass begins, and is left in it.
  a.initialLayout = a.finalLayout = layout;
  return a;
}

VkPipeline native_pipeline(const NativeDrawState& state) {
  VulkanState& v = vulkan_state();
  const int samples = v.current_samples;
  auto& cache = samples > 1 ? v.msaa_pipelines : v.pipelines;
  // The key has to cover each state field that make_native_pipeline reads; one left out would hand
  // a draw another state's pipeline.
  const u32 key = native_pipeline_key(state, samples);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  const auto start = std::chrono::steady_clock::now();
  const VkPipeline pipeline = make_native_pipeline(state, samples);
  if (frame_cost_log_on()) {
    std::printf("[cost] frame %llu native pipeline %06X made: %.1f ms\n",
                static_cast<unsigned long long>(vulkan_frame_number()), key,
                static_cast<double>(nanoseconds_since(start)) / 1e6);
  }
  // A failure is not cached, so the next draw with this state tries again.
  if (pipeline != VK_NULL_HANDLE) cache[key] = pipeline;
  return pipeline;
}

void destroy_native_resources() {
  VulkanState& v = vulkan_state();
  const VkDevice d = v.device;
  if (d == VK_NULL_HANDLE) return;
  // Vulkan forbids destroying objects that submitted work still uses, so the wait comes before the
  // first destroy call.
  wait_submissions();
  destroy_readback_slots();
  destroy_native_textures();
  drop_surface_images();
  destroy_surface_textures();
  destroy_msaa_resources();
  // The slots are named one by one here, while create_native_pipelines loops over the array, so a
  // change in the number of slots must be carried over to this list.
  for (CommandSet* set : {&v.current, &v.command_slots[0].set, &v.command_slots[1].set, &v.command_slots[2].set}) {
    destroy_host_buffer(set->colour_upload);
    destroy_host_buffer(set->depth_upload);
    destroy_host_buffer(set->vertices);
    destroy_host_buffer(set->texture_staging);
    if (set->fence != VK_NULL_HANDLE) vkDestroyFence(d, set->fence, nullptr);
  }
  destroy_host_buffer(v.colour_download);
  destroy_host_buffer(v.depth_download);
  for (auto& [key, pipeline] : v.pipelines) vkDestroyPipeline(d, pipeline, nullptr);
  v.pipelines.clear();
  if (v.native_pass != VK_NULL_HANDLE) vkDestroyRenderPass(d, v.native_pass, nullptr);
  if (v.native_vertex != VK_NULL_HANDLE) vkDestroyShaderModule(d, v.native_vertex, nullptr);
  if (v.native_fragment != VK_NULL_HANDLE) vkDestroyShaderModule(d, v.native_fragment, nullptr);
  if (v.native_layout != VK_NULL_HANDLE) vkDestroyPipelineLayout(d, v.native_layout, nullptr);
  // Destroying a pool frees its descriptor sets too, which is why none are freed singly.
  if (v.kept_pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d, v.kept_pool, nullptr);
  if (v.transient_pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d, v.transient_pool, nullptr);
  if (v.native_set_layout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(d, v.native_set_layout, nullptr);
  for (VkSampler s : v.native_samplers) {
    if (s != VK_NULL_HANDLE) vkDestroySampler(d, s, nullptr);
  }
  v.native_ready = false;
}

}  // namespace talvok
