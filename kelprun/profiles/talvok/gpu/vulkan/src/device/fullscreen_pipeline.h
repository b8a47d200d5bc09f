#pragma once
#include <vulkan/vulkan.h>

// A pipeline that draws the full-screen strip of four vertices (no vertex input, dynamic
// viewport and scissor, one sample): the present and overlay passes, the depth copy and the 2D
// path's boxes.
namespace talvok {

struct FullscreenPipeline {
  VkShaderModule vertex = VK_NULL_HANDLE;
  VkShaderModule fragment = VK_NULL_HANDLE;
  VkPipelineLayout layout = VK_NULL_HANDLE;
  VkRenderPass pass = VK_NULL_HANDLE;
  bool blend = false;       // premultiplied "over" into the colour attachment
  bool depth_only = false;  // no colour attachment; the depth written always
  VkColorComponentFlags write_mask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                                     VK_COLOR_COMPONENT_A_BIT;
  const char* call = "vkCreateGraphicsPipelines";  // the creation's name for vulkan_call
};

VkResult make_fullscreen_pipeline(const FullscreenPipeline& description, VkPipeline& out);

}  // namespace talvok
