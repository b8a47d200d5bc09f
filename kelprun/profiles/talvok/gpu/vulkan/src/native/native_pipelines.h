#pragma once
#include <vulkan/vulkan.h>

#include "talvok/vulkan/native_job.h"

// The native path's fixed objects, made once at start-up, and its pipelines, made on demand
// for each draw-state key and kept until stop.
namespace talvok {

bool create_native_pipelines();
void destroy_native_resources();
// The pipeline for the draw at the current sample count; null when it cannot be made.
VkPipeline native_pipeline(const NativeDrawState& state);

// An attachment of a native pass: stored, no stencil, in one layout from start to end.
VkAttachmentDescription native_attachment(VkFormat format, VkSampleCountFlagBits samples, VkAttachmentLoadOp load,
                                          VkImageLayout layout);

inline constexpr VkFormat kNativeColourFormat = VK_FORMAT_A1R5G5B5_UNORM_PACK16;
inline constexpr VkFormat kNativeDepthFormat = VK_FORMAT_D16_UNORM;

}  // namespace talvok
