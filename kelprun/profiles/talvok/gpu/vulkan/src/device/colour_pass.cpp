/*
 * Fills in the description of a render pass with one colour attachment and one subpass, then
 * creates it on the device held in the shared state, which must exist by then. The VkResult goes
 * back unreported, and on success the caller owns the pass in `out`.
 */
#include "device/colour_pass.h"

#include "device/vulkan_state.h"

namespace talvok {

VkResult create_colour_pass(VkFormat format, VkAttachmentLoadOp load, VkImageLayout final_layout,
                            const VkSubpassDependency* dependencies, u32 dependency_count, VkRenderPass& out) {
  VkAttachmentDescription colour{};
  colour.format = format;
  colour.samples = VK_SAMPLE_COUNT_1_BIT;
  colour.loadOp = load;
  colour.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  colour.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  colour.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  // Undefined lets the driver drop the old pixels, so the pass can't build on what the image held
  // before, whichever `load` is given.
  colour.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  colour.finalLayout = final_layout;
  VkAttachmentReference reference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.colorAttachmentCount = 1;
  subpass.pColorAttachments = &reference;
  VkRenderPassCreateInfo info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
  info.attachmentCount = 1;
  info.pAttachments = &colour;
  info.subpassCount = 1;
  info.pSubpasses = &subpass;
  info.dependencyCount = dependency_count;
  info.pDependencies = dependencies;
  return vkCreateRenderPass(vulkan_state().device, &info, nullptr, &out);
}

}  // namespace talvok
