/*
 * Makes a blurred glow picture from the bright parts of a source picture, in five draws that
 * alternate between two small images. Set i samples image i, and a pass into one image must read
 * the other one or the outside source. create_bloom builds the render pass, then the images with
 * their framebuffers, then the sets and last the pipeline, as each step uses the ones before it.
 * prepare_bloom_images gives the images their first layout, and destroy_bloom resets the whole
 * record so that the cycle can start again.
 */
#include "present/bloom.h"

#include <cstdio>

#include "device/colour_pass.h"
#include "device/fullscreen_pipeline.h"
#include "device/shader_modules.h"
#include "device/vulkan_support.h"
#include "present/present_resources.h"

namespace talvok {

namespace {

constexpr VkFormat kBloomFormat = VK_FORMAT_R8G8B8A8_UNORM;

bool create_bloom_pass() {
  // Sampling before the pass (the other image, the last picture) ends before it writes; its
  // writes end before the next pass samples them.
  VkSubpassDependency dependencies[2]{};
  dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
  dependencies[0].dstSubpass = 0;
  // No source access is named, because the earlier use is a read: a write after a read needs the
  // stages ordered but no memory made visible.
  dependencies[0].srcStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
  dependencies[0].dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  dependencies[0].dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  dependencies[1].srcSubpass = 0;
  dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
  dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  dependencies[1].dstStageMask = VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT;
  dependencies[1].dstAccessMask = VK_ACCESS_SHADER_READ_BIT;
  // The old contents are not loaded, so a pass has to cover the whole image or leave undefined
  // pixels.
  return create_colour_pass(kBloomFormat, VK_ATTACHMENT_LOAD_OP_DONT_CARE, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                            dependencies, 2, vulkan_state().bloom.pass) == VK_SUCCESS;
}

bool create_bloom_images() {
  VulkanState& v = vulkan_state();
  BloomResources& b = v.bloom;
  for (int i = 0; i < 2; ++i) {
    if (!create_image(kBloomFormat, kBloomWidth, kBloomHeight,
                      VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, VK_IMAGE_ASPECT_COLOR_BIT, 1,
                      kQuietImageMessages, b.images[i])) {
      // What was made so far stays in the shared state; destroy_bloom skips null handles and so
      // can clear up after a partial setup.
      return false;
    }
    b.framebuffers[i] = create_framebuffer(b.pass, &b.images[i].view, 1, kBloomWidth, kBloomHeight);
    if (b.framebuffers[i] == VK_NULL_HANDLE) return false;
  }
  return true;
}

bool create_bloom_sets() {
  VulkanState& v = vulkan_state();
  BloomResources& b = v.bloom;
  VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 2};
  VkDescriptorPoolCreateInfo pool{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  pool.maxSets = 2;
  pool.poolSizeCount = 1;
  pool.pPoolSizes = &size;
  if (vkCreateDescriptorPool(v.device, &pool, nullptr, &b.pool) != VK_SUCCESS) return false;
  const VkDescriptorSetLayout layouts[2] = {v.present_set_layout, v.present_set_layout};
  VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  allocate.descriptorPool = b.pool;
  allocate.descriptorSetCount = 2;
  allocate.pSetLayouts = layouts;
  if (vkAllocateDescriptorSets(v.device, &allocate, b.sets.data()) != VK_SUCCESS) return false;
  for (int i = 0; i < 2; ++i) write_picture_set(b.sets[i], b.images[i].view, v.present_samplers[1]);
  return true;
}

}  // namespace

bool create_bloom(VkShaderModule fullscreen_vertex) {
  VulkanState& v = vulkan_state();
  if (!create_bloom_pass() || !create_bloom_images() || !create_bloom_sets()) return false;
  const ShaderCode code = bloom_fragment_code();
  VkShaderModule fragment = make_shader_module(code.words, code.bytes);
  // Starts as a failure so that a missing shader module ends in the same branch as a refused
  // pipeline: bloom off, and true returned.
  VkResult result = VK_ERROR_INITIALIZATION_FAILED;
  if (fragment != VK_NULL_HANDLE) {
    FullscreenPipeline description{fullscreen_vertex, fragment, v.present_layout, v.bloom.pass, true, false};
    description.call = "vkCreateGraphicsPipelines (bloom)";
    result = make_fullscreen_pipeline(description, v.bloom.pipeline);
    vkDestroyShaderModule(v.device, fragment, nullptr);
  }
  v.bloom.ready = result == VK_SUCCESS;
  if (!v.bloom.ready) {
    v.bloom.pipeline = VK_NULL_HANDLE;
    std::printf("[vulkan] the bloom could not be set up: the graphics go without it\n");
  }
  return true;
}

// The present commands must be recording and outside any render pass, as this begins and ends its
// own. Viewport, scissor, pipeline and set are bound anew in each call, so the passes do not lean
// on state left by earlier draws.
void draw_bloom_pass(int target, VkDescriptorSet source, const BloomPass& pass) {
  const VulkanState& v = vulkan_state();
  const VkCommandBuffer c = v.present_commands;
  VkRenderPassBeginInfo begin{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
  begin.renderPass = v.bloom.pass;
  begin.framebuffer = v.bloom.framebuffers[target];
  begin.renderArea = {{0, 0}, {kBloomWidth, kBloomHeight}};
  vkCmdBeginRenderPass(c, &begin, VK_SUBPASS_CONTENTS_INLINE);
  const VkViewport viewport{0, 0, kBloomWidth, kBloomHeight, 0, 1};
  vkCmdSetViewport(c, 0, 1, &viewport);
  vkCmdSetScissor(c, 0, 1, &begin.renderArea);
  vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.bloom.pipeline);
  vkCmdBindDescriptorSets(c, VK_PIPELINE_BIND_POINT_GRAPHICS, v.present_layout, 0, 1, &source, 0, nullptr);
  vkCmdPushConstants(c, v.present_layout, VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof pass, &pass);
  vkCmdDraw(c, 4, 1, 0, 0);
  vkCmdEndRenderPass(c);
}

void draw_bloom(VkDescriptorSet source, int width, int height, bool swap) {
  const BloomResources& b = vulkan_state().bloom;
  // The step is how many source pixels one bloom pixel spans: a 960 x 544 picture gives 4 and 4.
  // The float cast keeps fractions, as with a height of 720, which gives about 5.29.
  const BloomPass bright{{width, height}, 1, swap ? 1 : 0,
                         {static_cast<float>(width) / kBloomWidth, static_cast<float>(height) / kBloomHeight}, 0.85f};
  draw_bloom_pass(0, source, bright);
  // Horizontal then vertical, twice, the second time with wider steps.
  constexpr float kSteps[4][2] = {{1, 0}, {0, 1}, {2.5f, 0}, {0, 2.5f}};
  for (int i = 0; i < 4; ++i) {
    // The bright pass filled image 0, so the targets run 1, 0, 1, 0 and the result ends in image
    // 0, where the present pass takes it. An odd number of steps would leave it in image 1.
    const int target = (i + 1) % 2;
    const BloomPass blur{{kBloomWidth, kBloomHeight}, 0, 0, {kSteps[i][0], kSteps[i][1]}, 0};
    draw_bloom_pass(target, b.sets[1 - target], blur);
  }
}

void prepare_bloom_images(VkCommandBuffer commands) {
  BloomResources& b = vulkan_state().bloom;
  // Does nothing until the bloom is ready, then records once. destroy_bloom clears the flag, so
  // newly made images are prepared again.
  if (!b.ready || b.initialised) return;
  for (const ImageRecord& image : b.images) {
    image_barrier(commands, image.image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
                  VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
  }
  b.initialised = true;
}

void destroy_bloom() {
  VulkanState& v = vulkan_state();
  BloomResources& b = v.bloom;
  // Framebuffers go before the images whose views they hold. There is no wait here, so the device
  // must already be done with these objects.
  for (VkFramebuffer f : b.framebuffers) {
    if (f != VK_NULL_HANDLE) vkDestroyFramebuffer(v.device, f, nullptr);
  }
  for (ImageRecord& image : b.images) destroy_image(image);
  if (b.pipeline != VK_NULL_HANDLE) vkDestroyPipeline(v.device, b.pipeline, nullptr);
  if (b.pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(v.device, b.pool, nullptr);
  if (b.pass != VK_NULL_HANDLE) vkDestroyRenderPass(v.device, b.pass, nullptr);
  b = BloomResources{};
}

}  // namespace talvok
