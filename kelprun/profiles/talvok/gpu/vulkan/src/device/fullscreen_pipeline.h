#pragma once
#include <vulkan/vulkan.h>

// A pipeline that draws the full-screen strip of four vertices (no vertex input, dynamic
// viewport and scissor, one sample): the present and overlay passes and the depth copy.
namespace talvok {

struct FullscreenPipeline {
  VkShaderModule vertex = VK_NULL_HANDLE;
  VkShaderModule fragment = VK_NULL_HANDLE;
  VkPipelineLayout layout = VK_NULL_HANDLE;
  VkRenderPass pass = VK_NULL_HANDLE;
  bool blend = false;       // premultiplied "over" into the colour attachment
  bool depth_only = false;  // no colour attachment; the depth written always
};

VkResult make_fullscreen_pipeline(const FullscreenPipeline& description, VkPipeline& out);

}  // namespace talvok
