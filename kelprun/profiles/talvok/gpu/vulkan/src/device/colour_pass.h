#pragma once
#include <vulkan/vulkan.h>

#include "kelprun/types.h"

// A render pass of one single-sample colour attachment, stored, from the undefined layout to
// `final_layout`, with one subpass writing it: the window's present pass and the bloom's.
namespace talvok {

VkResult create_colour_pass(VkFormat format, VkAttachmentLoadOp load, VkImageLayout final_layout,
                            const VkSubpassDependency* dependencies, kelprun::u32 dependency_count, VkRenderPass& out);

}  // namespace talvok
