/*
 * Makes, rebuilds and frees the Vulkan objects that showing a picture needs, all of them held in
 * the shared VulkanState. Set-up runs once in a fixed order, since the surface format decides the
 * render pass, and the pass and the pipeline layout decide the pipelines. The swapchain, the
 * picture image and the overlay image have shorter lives: each is replaced when its size changes,
 * after waiting for the device to go idle. The size is recorded last in these rebuilds, so one
 * that failed part way does not look finished to the presenting code.
 */
#include "present/present_resources.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "device/colour_pass.h"
#include "device/device_choice.h"
#include "device/fullscreen_pipeline.h"
#include "device/shader_modules.h"
#include "device/vulkan_support.h"
#include "present/bloom.h"
#include "present/present_shots.h"
#include "talvok/platform/host_window.h"

namespace talvok {

namespace {

// Must equal the size of Placement in present.cpp, which is pushed whole against this range.
constexpr u32 kPlacementBytes = 80;

// Asks for the count first and then for the formats. Just one pair is accepted, the same channel
// order as the picture and overlay images, and set-up stops without it. UNORM means that the
// values written by the shader reach the window with no sRGB encoding added.
bool choose_surface_format() {
  VulkanState& v = vulkan_state();
  u32 count = 0;
  vkGetPhysicalDeviceSurfaceFormatsKHR(v.physical_device, v.surface, &count, nullptr);
  std::vector<VkSurfaceFormatKHR> formats(count);
  vkGetPhysicalDeviceSurfaceFormatsKHR(v.physical_device, v.surface, &count, formats.data());
  for (const VkSurfaceFormatKHR& f : formats) {
    if (f.format == VK_FORMAT_B8G8R8A8_UNORM && f.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) {
      v.surface_format = f;
      return true;
    }
  }
  std::printf("[vulkan] the window has no B8G8R8A8_UNORM surface format\n");
  return false;
}

void choose_mode() {
  VulkanState& v = vulkan_state();
  u32 count = 0;
  vkGetPhysicalDeviceSurfacePresentModesKHR(v.physical_device, v.surface, &count, nullptr);
  std::vector<VkPresentModeKHR> modes(count);
  vkGetPhysicalDeviceSurfacePresentModesKHR(v.physical_device, v.surface, &count, modes.data());
  // Picked once at set-up; each later swapchain reuses it.
  v.present_mode = choose_present_mode(modes);
}

// The load operation clears the whole window, so the parts that the picture's rectangle does not
// cover come out in the clear colour. The pass leaves the image in the layout that presentation
// needs.
bool create_present_pass() {
  VulkanState& v = vulkan_state();
  VkSubpassDependency dependency{};
  dependency.srcSubpass = VK_SUBPASS_EXTERNAL;
  dependency.dstSubpass = 0;
  // The submission waits for the acquired image at this same stage. Chaining to it keeps the pass
  // from changing the image's layout before the window system has let go of it.
  dependency.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  dependency.dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  dependency.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
  const VkResult result = create_colour_pass(v.surface_format.format, VK_ATTACHMENT_LOAD_OP_CLEAR,
                                             VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, &dependency, 1, v.present_pass);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreateRenderPass", result);
}

bool create_sync_objects() {
  VulkanState& v = vulkan_state();
  VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
  allocate.commandPool = v.command_pool;
  allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  allocate.commandBufferCount = 1;
  const VkResult result = vkAllocateCommandBuffers(v.device, &allocate, &v.present_commands);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkAllocateCommandBuffers", result);
  VkSemaphoreCreateInfo semaphore{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  // The first picture waits on this fence before anything was submitted, so it has to start
  // signalled.
  fence.flags = VK_FENCE_CREATE_SIGNALED_BIT;
  if (vkCreateSemaphore(v.device, &semaphore, nullptr, &v.image_available) != VK_SUCCESS ||
      vkCreateSemaphore(v.device, &semaphore, nullptr, &v.render_finished) != VK_SUCCESS ||
      vkCreateFence(v.device, &fence, nullptr, &v.present_fence) != VK_SUCCESS) {
    std::printf("[vulkan] could not make the frame's semaphores and fence\n");
    return false;
  }
  return true;
}

// The layout describes one image with its sampler, visible to the fragment shader. The pipeline
// layout repeats it three times, for the picture, the bloom and the depth, so any image's set can
// be bound in any of the three places.
bool create_samplers_and_sets() {
  VulkanState& v = vulkan_state();
  for (int i = 0; i < 2; ++i) {
    VkSamplerCreateInfo sampler{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    // Sampler 0 is nearest and sampler 1 linear; the picture's two sets follow the same order.
    sampler.magFilter = sampler.minFilter = i == 0 ? VK_FILTER_NEAREST : VK_FILTER_LINEAR;
    sampler.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    // Filtering at the border repeats the edge pixel and does not bring in the opposite side.
    sampler.addressModeU = sampler.addressModeV = sampler.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    const VkResult result = vkCreateSampler(v.device, &sampler, nullptr, &v.present_samplers[i]);
    if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateSampler", result);
  }
  VkDescriptorSetLayoutBinding binding{0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, VK_SHADER_STAGE_FRAGMENT_BIT};
  VkDescriptorSetLayoutCreateInfo layout{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
  layout.bindingCount = 1;
  layout.pBindings = &binding;
  VkResult result = vkCreateDescriptorSetLayout(v.device, &layout, nullptr, &v.present_set_layout);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateDescriptorSetLayout", result);
  // Room for three sets: the picture's two, allocated below, and the overlay's one, which
  // upload_overlay allocates when an overlay first appears. Another set from this pool needs both
  // this number and maxSets raised.
  VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 3};
  VkDescriptorPoolCreateInfo pool{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  pool.maxSets = 3;
  pool.poolSizeCount = 1;
  pool.pPoolSizes = &size;
  result = vkCreateDescriptorPool(v.device, &pool, nullptr, &v.present_pool);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateDescriptorPool", result);
  const VkDescriptorSetLayout layouts[2] = {v.present_set_layout, v.present_set_layout};
  VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  allocate.descriptorPool = v.present_pool;
  allocate.descriptorSetCount = 2;
  allocate.pSetLayouts = layouts;
  result = vkAllocateDescriptorSets(v.device, &allocate, v.picture_sets.data());
  if (result != VK_SUCCESS) return report_vulkan_failure("vkAllocateDescriptorSets", result);
  const VkDescriptorSetLayout three[3] = {v.present_set_layout, v.present_set_layout, v.present_set_layout};
  VkPushConstantRange push{VK_SHADER_STAGE_FRAGMENT_BIT, 0, kPlacementBytes};
  VkPipelineLayoutCreateInfo pipeline_layout{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
  pipeline_layout.setLayoutCount = 3;
  pipeline_layout.pSetLayouts = three;
  pipeline_layout.pushConstantRangeCount = 1;
  pipeline_layout.pPushConstantRanges = &push;
  result = vkCreatePipelineLayout(v.device, &pipeline_layout, nullptr, &v.present_layout);
  return result == VK_SUCCESS || report_vulkan_failure("vkCreatePipelineLayout", result);
}

// The picture and the overlay share both shaders, the layout and the pass, and differ in blending
// alone.
VkResult make_present_pipeline(VkShaderModule vertex, VkShaderModule fragment, bool blend, VkPipeline& out) {
  const VulkanState& v = vulkan_state();
  return make_fullscreen_pipeline({vertex, fragment, v.present_layout, v.present_pass, blend, false}, out);
}

// The present pass and the pipeline layout must exist before this runs, since both pipelines are
// built against them.
bool create_present_pipelines() {
  VulkanState& v = vulkan_state();
  const ShaderCode vertex_code = fullscreen_vertex_code();
  const ShaderCode fragment_code = present_fragment_code();
  VkShaderModule vertex = make_shader_module(vertex_code.words, vertex_code.bytes);
  VkShaderModule fragment = make_shader_module(fragment_code.words, fragment_code.bytes);
  bool made = vertex != VK_NULL_HANDLE && fragment != VK_NULL_HANDLE;
  if (!made) {
    std::printf("[vulkan] the shaders were not accepted\n");
  } else {
    VkResult result = make_present_pipeline(vertex, fragment, false, v.present_pipeline);
    // With blending on, the overlay is laid over the picture already drawn in the same pass.
    if (result == VK_SUCCESS) result = make_present_pipeline(vertex, fragment, true, v.overlay_pipeline);
    // The bloom's objects that cannot be made at all are reported as a refused pipeline.
    if (result == VK_SUCCESS && !create_bloom(vertex)) result = VK_ERROR_INITIALIZATION_FAILED;
    made = result == VK_SUCCESS || report_vulkan_failure("vkCreateGraphicsPipelines", result);
  }
  // Pipelines do not need their shader modules once they are made, so both go on success and on
  // failure. create_bloom takes the vertex module too, so it has to run before this.
  if (vertex != VK_NULL_HANDLE) vkDestroyShaderModule(v.device, vertex, nullptr);
  if (fragment != VK_NULL_HANDLE) vkDestroyShaderModule(v.device, fragment, nullptr);
  return made;
}

// Timing is optional: when the pool cannot be made its handle stays null, and present_picture_now
// then skips the stamps.
void create_timestamp_pool() {
  VulkanState& v = vulkan_state();
  u32 count = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(v.physical_device, &count, nullptr);
  std::vector<VkQueueFamilyProperties> families(count);
  vkGetPhysicalDeviceQueueFamilyProperties(v.physical_device, &count, families.data());
  VkPhysicalDeviceProperties properties;
  vkGetPhysicalDeviceProperties(v.physical_device, &properties);
  // Zero valid bits means that this queue family cannot write timestamps at all.
  if (families[v.queue_family].timestampValidBits == 0 || properties.limits.timestampPeriod <= 0) return;
  VkQueryPoolCreateInfo info{VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO};
  info.queryType = VK_QUERY_TYPE_TIMESTAMP;
  // One stamp at the start, one before the picture's pass and one at the end.
  info.queryCount = 3;
  if (vkCreateQueryPool(v.device, &info, nullptr, &v.timestamp_pool) == VK_SUCCESS) {
    v.timestamp_period = properties.limits.timestampPeriod;
  }
}

// Goes from user to used: framebuffers refer to views, and views to the swapchain's images. The
// images are just forgotten, because they belong to the swapchain and go with it. The device must
// be idle by then.
void destroy_swapchain_objects() {
  VulkanState& v = vulkan_state();
  for (VkFramebuffer f : v.swapchain_framebuffers) vkDestroyFramebuffer(v.device, f, nullptr);
  for (VkImageView view : v.swapchain_views) vkDestroyImageView(v.device, view, nullptr);
  if (v.swapchain != VK_NULL_HANDLE) vkDestroySwapchainKHR(v.device, v.swapchain, nullptr);
  v.swapchain_framebuffers.clear();
  v.swapchain_views.clear();
  v.swapchain_images.clear();
  v.swapchain = VK_NULL_HANDLE;
  // An extent of zero matches no usable window, so the next picture knows that it has to build a
  // swapchain.
  v.swapchain_extent = {0, 0};
}


// The images are filled by a copy from staging memory and then sampled; nothing renders into them.
constexpr VkImageUsageFlags kPictureUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;

}  // namespace

// The set must not be in use by the GPU while it is rewritten, so the callers in this file wait
// for the device or write sets that are new.
void write_picture_set(VkDescriptorSet set, VkImageView view, VkSampler sampler) {
  // The layout named here is a promise: the image has to be in it when the draw runs, which the
  // barriers in record_image_upload see to for the picture and the overlay.
  VkDescriptorImageInfo image{sampler, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
  write.dstSet = set;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  write.pImageInfo = &image;
  vkUpdateDescriptorSets(vulkan_state().device, 1, &write, 0, nullptr);
}

bool create_vulkan_resources() {
  if (!choose_surface_format()) return false;
  choose_mode();
  if (!create_present_pass() || !create_sync_objects() || !create_samplers_and_sets() || !create_present_pipelines()) {
    return false;
  }
  create_timestamp_pool();
  // Failure here does not fail set-up, for the window may have no area yet. present_picture_now
  // tries again when there is something to show.
  create_swapchain();
  return true;
}

// Used for the first swapchain and for each later one. The pass and pipelines are kept, since the
// format stays the same and the viewport is set while recording. On false there may be no
// swapchain or a partly built one; both are replaced by the next call.
bool create_swapchain() {
  VulkanState& v = vulkan_state();
  // Earlier pictures may still be using the old images and framebuffers.
  vkDeviceWaitIdle(v.device);
  destroy_swapchain_objects();
  VkSurfaceCapabilitiesKHR capabilities;
  VkResult result = vkGetPhysicalDeviceSurfaceCapabilitiesKHR(v.physical_device, v.surface, &capabilities);
  if (result != VK_SUCCESS) return report_vulkan_failure("vkGetPhysicalDeviceSurfaceCapabilitiesKHR", result);
  VkExtent2D extent = capabilities.currentExtent;
  // This value means that the surface takes its size from the swapchain, so the window is asked
  // and the answer kept within the limits: 5000 wide with a maximum of 4096 gives 4096. A negative
  // size is raised to 0 first, as it would turn huge when made unsigned.
  if (extent.width == 0xFFFFFFFF) {
    const platform::WindowSize size = v.window->vulkan_drawable_size();
    extent.width = std::clamp(static_cast<u32>(std::max(size.width, 0)), capabilities.minImageExtent.width,
                              capabilities.maxImageExtent.width);
    extent.height = std::clamp(static_cast<u32>(std::max(size.height, 0)), capabilities.minImageExtent.height,
                               capabilities.maxImageExtent.height);
  }
  // A swapchain of zero size is not allowed. The old one is already gone here, so nothing can be
  // shown until the window has an area again.
  if (extent.width == 0 || extent.height == 0) return false;
  // Copying out of the window's images is optional for a surface, so the usage is requested only
  // where it is supported, and the flag records the outcome.
  v.swapchain_transfer_src = (capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) != 0;
  VkSwapchainCreateInfoKHR info{VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR};
  info.surface = v.surface;
  info.minImageCount = swapchain_image_count(capabilities.minImageCount, capabilities.maxImageCount);
  info.imageFormat = v.surface_format.format;
  info.imageColorSpace = v.surface_format.colorSpace;
  info.imageExtent = extent;
  info.imageArrayLayers = 1;
  info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | (v.swapchain_transfer_src ? VK_IMAGE_USAGE_TRANSFER_SRC_BIT : 0);
  info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.preTransform = capabilities.currentTransform;
  info.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
  info.presentMode = v.present_mode;
  // Lets the window system skip pixels that are hidden behind other windows.
  info.clipped = VK_TRUE;
  result = vkCreateSwapchainKHR(v.device, &info, nullptr, &v.swapchain);
  if (result != VK_SUCCESS) {
    v.swapchain = VK_NULL_HANDLE;
    return report_vulkan_failure("vkCreateSwapchainKHR", result);
  }
  u32 count = 0;
  // The driver may make more images than the minimum asked for, so the real count is read back.
  vkGetSwapchainImagesKHR(v.device, v.swapchain, &count, nullptr);
  v.swapchain_images.resize(count);
  vkGetSwapchainImagesKHR(v.device, v.swapchain, &count, v.swapchain_images.data());
  for (VkImage image : v.swapchain_images) {
    VkImageViewCreateInfo view{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    view.image = image;
    view.viewType = VK_IMAGE_VIEW_TYPE_2D;
    view.format = v.surface_format.format;
    view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    VkImageView made = VK_NULL_HANDLE;
    result = vkCreateImageView(v.device, &view, nullptr, &made);
    if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateImageView", result);
    // Stored before the framebuffer is tried, so if that fails the next destroy_swapchain_objects
    // still finds the view.
    v.swapchain_views.push_back(made);
    VkFramebufferCreateInfo framebuffer{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
    framebuffer.renderPass = v.present_pass;
    framebuffer.attachmentCount = 1;
    framebuffer.pAttachments = &made;
    framebuffer.width = extent.width;
    framebuffer.height = extent.height;
    framebuffer.layers = 1;
    VkFramebuffer made_framebuffer = VK_NULL_HANDLE;
    result = vkCreateFramebuffer(v.device, &framebuffer, nullptr, &made_framebuffer);
    if (result != VK_SUCCESS) return report_vulkan_failure("vkCreateFramebuffer", result);
    v.swapchain_framebuffers.push_back(made_framebuffer);
  }
  ++v.swapchains_made;
  // Set once every view and framebuffer exists. An early return above leaves 0 by 0, which makes
  // the next picture rebuild.
  v.swapchain_extent = extent;
  return true;
}

// Called when a CPU picture has another size than the last one. The staging buffer holds exactly
// width * height * 4 bytes, so 480 by 272 takes 522,240, and the caller copies that many.
bool create_picture_image(int width, int height) {
  VulkanState& v = vulkan_state();
  PresentPicture& p = v.picture;
  // The last picture may still be reading the old image or staging buffer.
  vkDeviceWaitIdle(v.device);
  destroy_host_buffer(p.staging);
  destroy_image(p.image);
  p = PresentPicture{};
  if (!create_image(VK_FORMAT_B8G8R8A8_UNORM, width, height, kPictureUsage, VK_IMAGE_ASPECT_COLOR_BIT, 1,
                    {"vkCreateImage", "vkAllocateMemory (texture)", "vkCreateImageView (texture)"}, p.image) ||
      !create_exact_host_buffer(p.staging, static_cast<u64>(width) * static_cast<u64>(height) * 4,
                                VK_BUFFER_USAGE_TRANSFER_SRC_BIT, "vkCreateBuffer", "vkAllocateMemory (staging)",
                                "vkMapMemory")) {
    // Either step may have failed, so both are let go and no half-made picture is kept.
    destroy_host_buffer(p.staging);
    destroy_image(p.image);
    return false;
  }
  // The sets still point at the image that was destroyed above, so both are aimed at the new view,
  // nearest first and linear second.
  write_picture_set(v.picture_sets[0], p.image.view, v.present_samplers[0]);
  write_picture_set(v.picture_sets[1], p.image.view, v.present_samplers[1]);
  p.width = width;
  p.height = height;
  return true;
}

// Despite the name no pixels are copied here: this makes the image and staging buffer for a new
// size, and prepare_overlay then fills them. On failure the size stays 0 by 0, so the next picture
// with an overlay tries again.
bool upload_overlay(int width, int height) {
  VulkanState& v = vulkan_state();
  PresentOverlay& o = v.overlay;
  vkDeviceWaitIdle(v.device);
  destroy_host_buffer(o.staging);
  destroy_image(o.image);
  // A version that the overlay's own counter is not expected to reach, so the next comparison
  // finds a difference and the new image gets its pixels.
  o.version_uploaded = ~u64{0};
  o.initialised = false;
  o.width = o.height = 0;
  if (!create_image(VK_FORMAT_B8G8R8A8_UNORM, width, height, kPictureUsage, VK_IMAGE_ASPECT_COLOR_BIT, 1,
                    {"vkCreateImage (overlay)", "vkAllocateMemory (overlay)", "vkCreateImageView (overlay)"}, o.image) ||
      !create_exact_host_buffer(o.staging, static_cast<u64>(width) * static_cast<u64>(height) * 4,
                                VK_BUFFER_USAGE_TRANSFER_SRC_BIT, "vkCreateBuffer (overlay)",
                                "vkAllocateMemory (overlay staging)", "vkMapMemory (overlay)")) {
    destroy_host_buffer(o.staging);
    destroy_image(o.image);
    return false;
  }
  // The set outlives the images and is allocated once. Taking a new one at each resize would run
  // the three-set pool dry.
  if (o.set == VK_NULL_HANDLE) {
    VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
    allocate.descriptorPool = v.present_pool;
    allocate.descriptorSetCount = 1;
    allocate.pSetLayouts = &v.present_set_layout;
    const VkResult result = vkAllocateDescriptorSets(v.device, &allocate, &o.set);
    if (result != VK_SUCCESS) {
      o.set = VK_NULL_HANDLE;
      destroy_host_buffer(o.staging);
      destroy_image(o.image);
      return report_vulkan_failure("vkAllocateDescriptorSets (overlay)", result);
    }
  }
  // The linear sampler is used because the overlay is stretched to the picture's rectangle, which
  // seldom has its size.
  write_picture_set(o.set, o.image.view, v.present_samplers[1]);
  o.width = width;
  o.height = height;
  return true;
}

// Handles are checked for null because set-up may have stopped part way or an optional object may
// never have been made. There is no wait in this function itself, so the GPU must have finished
// with these objects before it is called.
void destroy_present_resources() {
  VulkanState& v = vulkan_state();
  const VkDevice d = v.device;
  destroy_host_buffer(v.picture.staging);
  destroy_image(v.picture.image);
  destroy_host_buffer(v.overlay.staging);
  destroy_image(v.overlay.image);
  destroy_bloom();
  destroy_present_shot_buffer();
  destroy_swapchain_objects();
  if (v.present_pipeline != VK_NULL_HANDLE) vkDestroyPipeline(d, v.present_pipeline, nullptr);
  if (v.overlay_pipeline != VK_NULL_HANDLE) vkDestroyPipeline(d, v.overlay_pipeline, nullptr);
  if (v.timestamp_pool != VK_NULL_HANDLE) vkDestroyQueryPool(d, v.timestamp_pool, nullptr);
  if (v.present_layout != VK_NULL_HANDLE) vkDestroyPipelineLayout(d, v.present_layout, nullptr);
  // Destroying a pool frees the sets allocated from it, which is why the picture's and overlay's
  // sets are not freed one by one.
  if (v.present_pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d, v.present_pool, nullptr);
  if (v.surface_pool != VK_NULL_HANDLE) vkDestroyDescriptorPool(d, v.surface_pool, nullptr);
  if (v.present_set_layout != VK_NULL_HANDLE) vkDestroyDescriptorSetLayout(d, v.present_set_layout, nullptr);
  for (VkSampler s : v.present_samplers) {
    if (s != VK_NULL_HANDLE) vkDestroySampler(d, s, nullptr);
  }
  if (v.present_fence != VK_NULL_HANDLE) vkDestroyFence(d, v.present_fence, nullptr);
  if (v.image_available != VK_NULL_HANDLE) vkDestroySemaphore(d, v.image_available, nullptr);
  if (v.render_finished != VK_NULL_HANDLE) vkDestroySemaphore(d, v.render_finished, nullptr);
  if (v.present_pass != VK_NULL_HANDLE) vkDestroyRenderPass(d, v.present_pass, nullptr);
}

}  // namespace talvok
