/*
 * Builds a graphics pipeline whose fixed state suits a four-vertex strip, and lets the description
 * choose the shaders, layout, pass, write mask and one of two output forms: colour with optional
 * blending, or depth alone. The create infos point at one another and at locals, which is enough
 * because Vulkan reads them only during the creation call.
 */
#include "device/fullscreen_pipeline.h"

#include "device/injected_failure.h"
#include "device/vulkan_state.h"

namespace talvok {

VkResult make_fullscreen_pipeline(const FullscreenPipeline& d, VkPipeline& out) {
  VkPipelineShaderStageCreateInfo stages[2]{};
  stages[0] = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_VERTEX_BIT, d.vertex,
               "main"};
  stages[1] = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_FRAGMENT_BIT,
               d.fragment, "main"};
  // Left empty: no vertex buffers are read, so the vertex shader has to produce its positions
  // without attributes.
  VkPipelineVertexInputStateCreateInfo input{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
  VkPipelineInputAssemblyStateCreateInfo assembly{VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
  assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP;
  VkPipelineViewportStateCreateInfo viewport{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
  // Only the counts are given, as both rectangles are dynamic; the caller must set viewport and
  // scissor in the command buffer before drawing.
  viewport.viewportCount = 1;
  viewport.scissorCount = 1;
  VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  // With no culling, the winding of the strip's triangles doesn't matter.
  raster.cullMode = VK_CULL_MODE_NONE;
  raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
  raster.lineWidth = 1.0f;
  VkPipelineMultisampleStateCreateInfo multisample{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
  multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
  VkPipelineDepthStencilStateCreateInfo depth{VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
  // The test must be on for depth to be written at all; comparing with ALWAYS then lets every
  // fragment through.
  depth.depthTestEnable = depth.depthWriteEnable = VK_TRUE;
  depth.depthCompareOp = VK_COMPARE_OP_ALWAYS;
  VkPipelineColorBlendAttachmentState attachment{};
  attachment.colorWriteMask = d.write_mask;
  if (d.blend) {
    attachment.blendEnable = VK_TRUE;
    // The source colour is taken as already multiplied by its alpha: 0.25 with alpha 0.5 over 0.8
    // gives 0.25 + 0.8 * 0.5 = 0.65.
    attachment.srcColorBlendFactor = attachment.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    attachment.dstColorBlendFactor = attachment.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    attachment.colorBlendOp = attachment.alphaBlendOp = VK_BLEND_OP_ADD;
  }
  VkPipelineColorBlendStateCreateInfo colour{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
  // The count must match the subpass, so a depth-only pass must have no colour attachment; blend
  // and write_mask then have no effect.
  colour.attachmentCount = d.depth_only ? 0 : 1;
  colour.pAttachments = d.depth_only ? nullptr : &attachment;
  const VkDynamicState dynamic_states[2] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
  VkPipelineDynamicStateCreateInfo dynamic{VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
  dynamic.dynamicStateCount = 2;
  dynamic.pDynamicStates = dynamic_states;
  VkGraphicsPipelineCreateInfo info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
  info.stageCount = 2;
  info.pStages = stages;
  info.pVertexInputState = &input;
  info.pInputAssemblyState = &assembly;
  info.pViewportState = &viewport;
  info.pRasterizationState = &raster;
  info.pMultisampleState = &multisample;
  // Null is valid only when the subpass has no depth attachment, so a pass with one needs
  // depth_only.
  info.pDepthStencilState = d.depth_only ? &depth : nullptr;
  info.pColorBlendState = &colour;
  info.pDynamicState = &dynamic;
  info.layout = d.layout;
  info.renderPass = d.pass;
  // The name comes from the description, so a failure can be injected into one particular
  // pipeline's creation.
  return vulkan_call(d.call,
                     [&] { return vkCreateGraphicsPipelines(vulkan_state().device, VK_NULL_HANDLE, 1, &info, nullptr, &out); });
}

}  // namespace talvok
