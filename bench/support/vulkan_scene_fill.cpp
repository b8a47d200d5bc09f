/*
 * Draws a scene's textured triangles with Vulkan on a software device when there is one, so that
 * the same picture can be compared with the software renderer's. The constructor does the one-off
 * work: it checks the scene, flattens its triangles into one vertex list, starts the device,
 * builds the pipeline, uploads the texture and records the command buffers for the draw and the
 * readback. After that, submitting the recorded draw renders a frame and read_target copies the
 * colour image out. Every submission waits on one shared fence, and one staging buffer serves both
 * the texture upload and the readback, so nothing here may overlap. Failures do not throw; they
 * leave a message in error_ and end the set-up at that step.
 */
#include "vulkan_scene_fill.h"

#include <algorithm>
#include <cstddef>

namespace vulkan_bench {

namespace {

// The included file supplies the initializer's words, so the shader is compiled into the program
// and sizeof gives its length in bytes, which is the unit shader() takes.
constexpr u32 kFillVertexShader[] =
#include "fill.vert.inc"
    ;
constexpr u32 kFillFragmentShader[] =
#include "fill.frag.inc"
    ;

// The colour target and the texture share this format. Its 4 bytes a pixel are assumed by the
// staging buffer's size, the texture upload and read_target, so a format of another size means
// changing all of them.
constexpr VkFormat kColourFormat = VK_FORMAT_R8G8B8A8_UNORM;
constexpr VkFormat kDepthFormat = VK_FORMAT_D16_UNORM;

// Records one image barrier over the single mip level and layer that the images here have. Work in
// the source stage finishes, and its writes become visible, before the destination stage starts;
// the layout changes in between. The queue families are ignored because one queue does all the
// work and no ownership moves.
void barrier(VkCommandBuffer c, VkImage image, VkImageAspectFlags aspect, VkImageLayout from, VkImageLayout to,
             VkAccessFlags source_access, VkAccessFlags destination_access, VkPipelineStageFlags source_stage,
             VkPipelineStageFlags destination_stage) {
  VkImageMemoryBarrier b{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
  b.srcAccessMask = source_access;
  b.dstAccessMask = destination_access;
  b.oldLayout = from;
  b.newLayout = to;
  b.srcQueueFamilyIndex = b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  b.image = image;
  b.subresourceRange = {aspect, 0, 1, 0, 1};
  vkCmdPipelineBarrier(c, source_stage, destination_stage, 0, 0, nullptr, 0, nullptr, 1, &b);
}

}  // namespace

// Each early return leaves a reason in error_ and no Vulkan object made, so a caller has to look
// at the error state before using the object. The size in pixels is the scene's times the scale: a
// 480 by 272 scene at scale 2 gives a 960 by 544 target.
VulkanSceneFill::VulkanSceneFill(const test_support::DrawSceneFile& scene, int scale, int threads) {
  width_ = static_cast<u32>(scene.width * scale);
  height_ = static_cast<u32>(scene.height * scale);
  // The order of the tests matters: the lists must be known to hold a first entry before
  // state_textures[0] is read. Only this first state's texture is used, and it is applied to the
  // triangles of all the draws.
  if (scene.states.empty() || scene.state_textures.empty() || scene.texels.count(scene.state_textures[0]) == 0) {
    error_ = "the scene's first state has no texture";
    return;
  }
  const std::vector<u32>& texels = scene.texels.at(scene.state_textures[0]);
  const talvok::DrawState& state = scene.states[0];
  texture_w_ = static_cast<u32>(state.texture.texture_width);
  texture_h_ = static_cast<u32>(state.texture.texture_height);
  // The product is taken in size_t so that it cannot wrap in 32 bits. The equality is what later
  // lets record_setup copy the texels into staging and describe them to Vulkan by width and height
  // alone.
  if (texels.size() != static_cast<std::size_t>(texture_w_) * texture_h_) {
    error_ = "the scene's texture is not the state's size";
    return;
  }
  for (const talvok::DrawRecord& r : scene.draws) {
    if (r.rectangle != 0) {
      error_ = "the scene has a rectangle; only triangles are drawn";
      return;
    }
    // Only x and y grow with the scale; depth, q, texture coordinates and colour stay as they are.
    // At scale 2 a vertex at (100, 50) lands on (200, 100). Appending in draw order keeps the
    // blending order, since Vulkan blends the primitives of a draw in the order they come.
    for (const talvok::DrawVertex& v : r.vertices) {
      const float s = static_cast<float>(scale);
      vertices_.push_back({{v.x * s, v.y * s, v.z, v.q}, {v.u, v.v}, {v.r, v.g, v.b, v.a}});
    }
  }
  // Each step uses what the one before it made: the pipeline needs the device, the upload needs
  // the images and the staging buffer, and the draw needs the pipeline. The && stops at the first
  // failure, and the destructor releases what was made until then.
  if (start_device(threads) && make_pipeline() && record_setup(texels)) record_draw();
}

// Turns a Vulkan result into a bool that can be chained, keeping a message already in error_ so
// that the first cause is the one reported. A vkCreateDevice that returns
// VK_ERROR_INITIALIZATION_FAILED, for instance, reads "vkCreateDevice failed (-3)".
bool VulkanSceneFill::check(VkResult result, const char* what) {
  if (result == VK_SUCCESS) return true;
  if (error_.empty()) error_ = std::string(what) + " failed (" + std::to_string(result) + ")";
  return false;
}

bool VulkanSceneFill::start_device(int threads) {
  // Sets the number of rasterizer threads of Mesa's llvmpipe, the CPU Vulkan driver's backend. It
  // has to come before the instance and device are created, because the driver takes the value
  // when it starts. The variable belongs to the whole process and replaces a value set outside;
  // other drivers ignore it.
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
  app.pApplicationName = "vulkan_fill_bench";
  app.apiVersion = VK_API_VERSION_1_0;
  VkInstanceCreateInfo instance_info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
  instance_info.pApplicationInfo = &app;
  if (!check(vkCreateInstance(&instance_info, nullptr, &instance_), "vkCreateInstance")) return false;
  u32 count = 0;
  vkEnumeratePhysicalDevices(instance_, &count, nullptr);
  std::vector<VkPhysicalDevice> devices(count);
  vkEnumeratePhysicalDevices(instance_, &count, devices.data());
  if (devices.empty()) {
    error_ = "no Vulkan device";
    return false;
  }
  // The first device is the fallback; the loop replaces it with the first one of CPU type. On a
  // machine that lists a graphics card and then a software device, the software device is taken.
  physical_ = devices[0];
  for (VkPhysicalDevice d : devices) {
    VkPhysicalDeviceProperties p;
    vkGetPhysicalDeviceProperties(d, &p);
    if (p.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU) {
      physical_ = d;
      break;
    }
  }
  VkPhysicalDeviceProperties properties;
  vkGetPhysicalDeviceProperties(physical_, &properties);
  device_name_ = properties.deviceName;
  vkGetPhysicalDeviceQueueFamilyProperties(physical_, &count, nullptr);
  std::vector<VkQueueFamilyProperties> families(count);
  vkGetPhysicalDeviceQueueFamilyProperties(physical_, &count, families.data());
  // The family count stands for "not found", as no valid index reaches it. With three families,
  // family_ starts at 3 and the loop ends as soon as a graphics family sets it to 0, 1 or 2. A
  // graphics queue can also do the transfers, so one queue is enough.
  family_ = count;
  for (u32 i = 0; i < count && family_ == count; ++i) {
    if ((families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0) family_ = i;
  }
  if (family_ == count) {
    error_ = "the device has no graphics queue";
    return false;
  }
  const float priority = 1;
  VkDeviceQueueCreateInfo queue_info{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
  queue_info.queueFamilyIndex = family_;
  queue_info.queueCount = 1;
  queue_info.pQueuePriorities = &priority;
  VkDeviceCreateInfo device_info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
  device_info.queueCreateInfoCount = 1;
  device_info.pQueueCreateInfos = &queue_info;
  if (!check(vkCreateDevice(physical_, &device_info, nullptr, &device_), "vkCreateDevice")) return false;
  vkGetDeviceQueue(device_, family_, 0, &queue_);
  VkCommandPoolCreateInfo pool_info{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
  pool_info.queueFamilyIndex = family_;
  if (!check(vkCreateCommandPool(device_, &pool_info, nullptr, &command_pool_), "vkCreateCommandPool")) return false;
  VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
  allocate.commandPool = command_pool_;
  allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  // One buffer each for the set-up, the draw and the readback. They are recorded separately so
  // that a draw can be submitted repeatedly without the upload or the copy being part of it.
  allocate.commandBufferCount = 3;
  VkCommandBuffer buffers[3];
  if (!check(vkAllocateCommandBuffers(device_, &allocate, buffers), "vkAllocateCommandBuffers")) return false;
  setup_ = buffers[0], draw_ = buffers[1], read_ = buffers[2];
  // Created unsignalled, the state in which vkQueueSubmit requires it; submit puts it back in that
  // state after each wait.
  VkFenceCreateInfo fence_info{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  return check(vkCreateFence(device_, &fence_info, nullptr, &fence_), "vkCreateFence");
}

// Gives a resource its own allocation, from the first memory type that the resource allows and
// that has all the wanted properties. With memoryTypeBits 0b110, type 0 is passed over whatever
// its properties; if type 1 lacks a wanted flag and type 2 has them all, index 2 is chosen. The
// type count again stands for "not found".
bool VulkanSceneFill::allocate(const VkMemoryRequirements& needs, VkMemoryPropertyFlags wanted,
                               VkDeviceMemory* memory) {
  VkPhysicalDeviceMemoryProperties types;
  vkGetPhysicalDeviceMemoryProperties(physical_, &types);
  VkMemoryAllocateInfo info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
  info.allocationSize = needs.size;
  info.memoryTypeIndex = types.memoryTypeCount;
  for (u32 i = 0; i < types.memoryTypeCount && info.memoryTypeIndex == types.memoryTypeCount; ++i) {
    if ((needs.memoryTypeBits & (1u << i)) != 0 && (types.memoryTypes[i].propertyFlags & wanted) == wanted) {
      info.memoryTypeIndex = i;
    }
  }
  if (info.memoryTypeIndex == types.memoryTypeCount) {
    error_ = "no memory type fits";
    return false;
  }
  return check(vkAllocateMemory(device_, &info, nullptr, memory), "vkAllocateMemory");
}

// Makes an image, its memory and its view, in that order because a view needs an image with memory
// already bound. The handles go straight into the caller's members, so when a later step fails the
// destructor still finds what was made. The image starts in the undefined layout and must be moved
// to another before use.
bool VulkanSceneFill::make_image(VkFormat format, VkImageUsageFlags usage, VkImageAspectFlags aspect, u32 w, u32 h,
                                 VkImage* image, VkDeviceMemory* memory, VkImageView* view) {
  VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
  info.imageType = VK_IMAGE_TYPE_2D;
  info.format = format;
  info.extent = {w, h, 1};
  info.mipLevels = info.arrayLayers = 1;
  info.samples = VK_SAMPLE_COUNT_1_BIT;
  info.tiling = VK_IMAGE_TILING_OPTIMAL;
  info.usage = usage;
  info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  if (!check(vkCreateImage(device_, &info, nullptr, image), "vkCreateImage")) return false;
  VkMemoryRequirements needs;
  vkGetImageMemoryRequirements(device_, *image, &needs);
  if (!allocate(needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, memory)) return false;
  if (!check(vkBindImageMemory(device_, *image, *memory, 0), "vkBindImageMemory")) return false;
  VkImageViewCreateInfo view_info{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
  view_info.image = *image;
  view_info.viewType = VK_IMAGE_VIEW_TYPE_2D;
  view_info.format = format;
  view_info.subresourceRange = {aspect, 0, 1, 0, 1};
  return check(vkCreateImageView(device_, &view_info, nullptr, view), "vkCreateImageView");
}

// The buffer's memory stays mapped until it is freed, and the caller keeps the pointer.
// Host-coherent memory is asked for so that the writes and reads through that pointer need no
// explicit flush or invalidate.
bool VulkanSceneFill::make_buffer(VkDeviceSize size, VkBufferUsageFlags usage, VkBuffer* buffer,
                                  VkDeviceMemory* memory, void** mapped) {
  VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
  info.size = size;
  info.usage = usage;
  if (!check(vkCreateBuffer(device_, &info, nullptr, buffer), "vkCreateBuffer")) return false;
  VkMemoryRequirements needs;
  vkGetBufferMemoryRequirements(device_, *buffer, &needs);
  if (!allocate(needs, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, memory)) return false;
  if (!check(vkBindBufferMemory(device_, *buffer, *memory, 0), "vkBindBufferMemory")) return false;
  return check(vkMapMemory(device_, *memory, 0, size, 0, mapped), "vkMapMemory");
}

// Returns a null handle on failure, with the reason in error_; make_pipeline tests for it. The
// caller owns the module and destroys it.
VkShaderModule VulkanSceneFill::shader(const u32* code, std::size_t bytes) {
  VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
  info.codeSize = bytes;
  info.pCode = code;
  VkShaderModule module = VK_NULL_HANDLE;
  check(vkCreateShaderModule(device_, &info, nullptr, &module), "vkCreateShaderModule");
  return module;
}

// Builds everything whose shape stays fixed between frames: images, buffers, sampler, descriptor
// set, render pass, framebuffer and pipeline. It needs the device and the vertex list, and must
// run before record_setup and record_draw, which use these handles.
bool VulkanSceneFill::make_pipeline() {
  // Besides being drawn to, the colour image is cleared by a transfer command in record_setup and
  // copied from in the readback, and Vulkan requires both transfer uses to be declared here.
  const VkImageUsageFlags colour_usage =
      VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  if (!make_image(kColourFormat, colour_usage, VK_IMAGE_ASPECT_COLOR_BIT, width_, height_, &colour_,
                  &colour_memory_, &colour_view_) ||
      !make_image(kDepthFormat, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, VK_IMAGE_ASPECT_DEPTH_BIT, width_,
                  height_, &depth_, &depth_memory_, &depth_view_) ||
      !make_image(kColourFormat, VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT,
                  VK_IMAGE_ASPECT_COLOR_BIT, texture_w_, texture_h_, &texture_, &texture_memory_, &texture_view_)) {
    return false;
  }
  // One buffer serves the upload and the readback, so it takes the larger of the two. A 960 by 544
  // target needs 2,088,960 bytes and a 256 by 256 texture 262,144, so the target decides there.
  // The 4ull makes the product 64 bits wide.
  const VkDeviceSize staging_size = std::max<VkDeviceSize>(4ull * width_ * height_, 4ull * texture_w_ * texture_h_);
  void* vertex_bytes = nullptr;
  if (!make_buffer(staging_size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT, &staging_,
                   &staging_memory_, &staging_bytes_) ||
      !make_buffer(vertices_.size() * sizeof(FillVertex), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, &vertex_buffer_,
                   &vertex_memory_, &vertex_bytes)) {
    return false;
  }
  // The vertices are copied once; later draws read this buffer and not vertices_, whose size alone
  // is still used when the draw is recorded.
  std::memcpy(vertex_bytes, vertices_.data(), vertices_.size() * sizeof(FillVertex));

  VkSamplerCreateInfo sampler_info{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
  sampler_info.magFilter = sampler_info.minFilter = VK_FILTER_LINEAR;
  sampler_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
  // Texture coordinates outside 0 to 1 wrap round: 1.25 samples where 0.25 does.
  sampler_info.addressModeU = sampler_info.addressModeV = sampler_info.addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT;
  if (!check(vkCreateSampler(device_, &sampler_info, nullptr, &sampler_), "vkCreateSampler")) return false;
  VkDescriptorSetLayoutBinding binding{0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, VK_SHADER_STAGE_FRAGMENT_BIT,
                                       nullptr};
  VkDescriptorSetLayoutCreateInfo set_info{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
  set_info.bindingCount = 1;
  set_info.pBindings = &binding;
  if (!check(vkCreateDescriptorSetLayout(device_, &set_info, nullptr, &set_layout_), "vkCreateDescriptorSetLayout")) {
    return false;
  }
  VkDescriptorPoolSize pool_size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1};
  VkDescriptorPoolCreateInfo pool_info{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  pool_info.maxSets = 1;
  pool_info.poolSizeCount = 1;
  pool_info.pPoolSizes = &pool_size;
  if (!check(vkCreateDescriptorPool(device_, &pool_info, nullptr, &descriptor_pool_), "vkCreateDescriptorPool")) {
    return false;
  }
  VkDescriptorSetAllocateInfo set_allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  set_allocate.descriptorPool = descriptor_pool_;
  set_allocate.descriptorSetCount = 1;
  set_allocate.pSetLayouts = &set_layout_;
  if (!check(vkAllocateDescriptorSets(device_, &set_allocate, &set_), "vkAllocateDescriptorSets")) return false;
  // The layout named here must be the one the texture is in when the draw runs, which is where
  // record_setup's second barrier leaves it.
  VkDescriptorImageInfo image_info{sampler_, texture_view_, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
  write.dstSet = set_;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  write.pImageInfo = &image_info;
  // The set is written before record_draw binds it, since updating a plain descriptor set after it
  // has been bound makes the recorded command buffer invalid.
  vkUpdateDescriptorSets(device_, 1, &write, 0, nullptr);

  // These 16 bytes are the four floats that record_draw pushes; the size and the stage must agree
  // in both places.
  VkPushConstantRange push{VK_SHADER_STAGE_VERTEX_BIT, 0, 4 * sizeof(float)};
  VkPipelineLayoutCreateInfo layout_info{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
  layout_info.setLayoutCount = 1;
  layout_info.pSetLayouts = &set_layout_;
  layout_info.pushConstantRangeCount = 1;
  layout_info.pPushConstantRanges = &push;
  if (!check(vkCreatePipelineLayout(device_, &layout_info, nullptr, &layout_), "vkCreatePipelineLayout")) return false;

  // Colour kept from the last frame (the software renderer's target is not cleared either);
  // depth cleared to 0, the farthest under GEQUAL.
  VkAttachmentDescription attachments[2]{};
  attachments[0].format = kColourFormat;
  attachments[0].samples = VK_SAMPLE_COUNT_1_BIT;
  attachments[0].loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
  attachments[0].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
  attachments[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  attachments[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  // Loading the old colour works only if the image really is in this layout when the pass begins.
  // record_setup leaves it so, the pass ends in the same layout, and the readback restores it, so
  // draws and readbacks can follow each other in any order.
  attachments[0].initialLayout = attachments[0].finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
  attachments[1].format = kDepthFormat;
  attachments[1].samples = VK_SAMPLE_COUNT_1_BIT;
  attachments[1].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
  // Depth is needed only within the pass: the next one clears it again, so nothing is stored.
  attachments[1].storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  attachments[1].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  attachments[1].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
  // An undefined initial layout lets the old depth be dropped, which the clear allows, and spares
  // record_setup a barrier for the depth image.
  attachments[1].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  attachments[1].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
  VkAttachmentReference colour_reference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
  VkAttachmentReference depth_reference{1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
  VkSubpassDescription subpass{};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.colorAttachmentCount = 1;
  subpass.pColorAttachments = &colour_reference;
  subpass.pDepthStencilAttachment = &depth_reference;
  VkRenderPassCreateInfo pass_info{VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
  pass_info.attachmentCount = 2;
  pass_info.pAttachments = attachments;
  pass_info.subpassCount = 1;
  pass_info.pSubpasses = &subpass;
  if (!check(vkCreateRenderPass(device_, &pass_info, nullptr, &render_pass_), "vkCreateRenderPass")) return false;
  // The order must match the attachments of the render pass: index 0 is colour and index 1 depth,
  // as the two references say.
  VkImageView views[2] = {colour_view_, depth_view_};
  VkFramebufferCreateInfo framebuffer_info{VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
  framebuffer_info.renderPass = render_pass_;
  framebuffer_info.attachmentCount = 2;
  framebuffer_info.pAttachments = views;
  framebuffer_info.width = width_;
  framebuffer_info.height = height_;
  framebuffer_info.layers = 1;
  if (!check(vkCreateFramebuffer(device_, &framebuffer_info, nullptr, &framebuffer_), "vkCreateFramebuffer")) {
    return false;
  }

  const VkShaderModule vertex = shader(kFillVertexShader, sizeof kFillVertexShader);
  const VkShaderModule fragment = shader(kFillFragmentShader, sizeof kFillFragmentShader);
  VkPipelineShaderStageCreateInfo stages[2]{};
  stages[0].sType = stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
  stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
  stages[0].module = vertex;
  stages[0].pName = stages[1].pName = "main";
  stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
  stages[1].module = fragment;
  VkVertexInputBindingDescription vertex_binding{0, sizeof(FillVertex), VK_VERTEX_INPUT_RATE_VERTEX};
  // The locations 0, 1 and 2 must match the vertex shader's inputs, and the formats the members of
  // FillVertex: four floats, two floats and four floats. A change to that struct has to be made
  // here too.
  VkVertexInputAttributeDescription attributes[3] = {
      {0, 0, VK_FORMAT_R32G32B32A32_SFLOAT, offsetof(FillVertex, place)},
      {1, 0, VK_FORMAT_R32G32_SFLOAT, offsetof(FillVertex, texel)},
      {2, 0, VK_FORMAT_R32G32B32A32_SFLOAT, offsetof(FillVertex, tint)}};
  VkPipelineVertexInputStateCreateInfo input{VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
  input.vertexBindingDescriptionCount = 1;
  input.pVertexBindingDescriptions = &vertex_binding;
  input.vertexAttributeDescriptionCount = 3;
  input.pVertexAttributeDescriptions = attributes;
  VkPipelineInputAssemblyStateCreateInfo assembly{VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
  assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
  // Viewport and scissor are built into the pipeline, as no dynamic state is declared, so another
  // target size needs a new pipeline.
  VkViewport viewport{0, 0, static_cast<float>(width_), static_cast<float>(height_), 0, 1};
  VkRect2D scissor{{0, 0}, {width_, height_}};
  VkPipelineViewportStateCreateInfo viewport_state{VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
  viewport_state.viewportCount = viewport_state.scissorCount = 1;
  viewport_state.pViewports = &viewport;
  viewport_state.pScissors = &scissor;
  VkPipelineRasterizationStateCreateInfo raster{VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  // Triangles are drawn whichever way they wind.
  raster.cullMode = VK_CULL_MODE_NONE;
  raster.lineWidth = 1;
  VkPipelineMultisampleStateCreateInfo multisample{VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
  multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
  VkPipelineDepthStencilStateCreateInfo depth{VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
  depth.depthTestEnable = depth.depthWriteEnable = VK_TRUE;
  // Greater depth is nearer, and a tie passes: a later triangle at the same depth draws over the
  // earlier one, and a vertex at depth 0 still passes against the cleared buffer.
  depth.depthCompareOp = VK_COMPARE_OP_GREATER_OR_EQUAL;
  VkPipelineColorBlendAttachmentState blend{};
  blend.blendEnable = VK_TRUE;
  // Ordinary source-alpha blending for the colour: a red of 0.8 with alpha 0.25 over a red of 0.4
  // gives 0.8 × 0.25 + 0.4 × 0.75 = 0.5.
  blend.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
  blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
  blend.colorBlendOp = VK_BLEND_OP_ADD;
  blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;  // the draw's alpha is stored, as the GE does
  blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
  blend.alphaBlendOp = VK_BLEND_OP_ADD;
  blend.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                         VK_COLOR_COMPONENT_A_BIT;
  VkPipelineColorBlendStateCreateInfo blend_state{VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
  blend_state.attachmentCount = 1;
  blend_state.pAttachments = &blend;
  VkGraphicsPipelineCreateInfo pipeline_info{VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
  pipeline_info.stageCount = 2;
  pipeline_info.pStages = stages;
  pipeline_info.pVertexInputState = &input;
  pipeline_info.pInputAssemblyState = &assembly;
  pipeline_info.pViewportState = &viewport_state;
  pipeline_info.pRasterizationState = &raster;
  pipeline_info.pMultisampleState = &multisample;
  pipeline_info.pDepthStencilState = &depth;
  pipeline_info.pColorBlendState = &blend_state;
  pipeline_info.layout = layout_;
  pipeline_info.renderPass = render_pass_;
  // If a module is null, shader() has already recorded why, and the pipeline call is skipped
  // because it may not be given a null module.
  bool made = vertex != VK_NULL_HANDLE && fragment != VK_NULL_HANDLE &&
              check(vkCreateGraphicsPipelines(device_, VK_NULL_HANDLE, 1, &pipeline_info, nullptr, &pipeline_),
                    "vkCreateGraphicsPipelines");
  // A pipeline no longer needs its modules once it is created, and destroying a null handle does
  // nothing, so both go here whether or not the pipeline was made.
  vkDestroyShaderModule(device_, vertex, nullptr);
  vkDestroyShaderModule(device_, fragment, nullptr);
  return made;
}

// The texture uploaded, the colour target cleared to 0 as the software renderer's buffer starts.
bool VulkanSceneFill::record_setup(const std::vector<u32>& texels) {
  // The constructor has matched the texel count to the texture's size, and the staging buffer
  // holds at least that many bytes, so the copy fits.
  std::memcpy(staging_bytes_, texels.data(), texels.size() * sizeof(u32));
  VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  if (!check(vkBeginCommandBuffer(setup_, &begin), "vkBeginCommandBuffer")) return false;
  // A copy needs the image in a transfer layout. Coming from the undefined layout discards the old
  // contents, which is fine as the copy fills the whole image, and there is no earlier write to
  // wait for, hence the zero source access.
  barrier(setup_, texture_, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
          VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
          VK_PIPELINE_STAGE_TRANSFER_BIT);
  // The buffer offset, row length and image height left at zero mean that the rows start at the
  // beginning of the buffer and are tightly packed.
  VkBufferImageCopy copy{};
  copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  copy.imageExtent = {texture_w_, texture_h_, 1};
  vkCmdCopyBufferToImage(setup_, staging_, texture_, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
  // Makes the copied texels visible to the fragment shader and puts the texture in the layout that
  // the descriptor set names.
  barrier(setup_, texture_, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
          VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT,
          VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
  barrier(setup_, colour_, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
          VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
          VK_PIPELINE_STAGE_TRANSFER_BIT);
  const VkClearColorValue zero{};
  const VkImageSubresourceRange whole{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
  vkCmdClearColorImage(setup_, colour_, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &zero, 1, &whole);
  // Read access is included along with write because the pass loads the old colour and blending
  // reads it.
  barrier(setup_, colour_, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
          VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT,
          VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
          VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
  // submit returns only when the upload has finished, so the staging buffer is free for
  // read_target from here on.
  return check(vkEndCommandBuffer(setup_), "vkEndCommandBuffer") && submit(setup_);
}

// Records the draw and the readback without submitting either. Neither is marked for one-time use,
// so both can be submitted again and again, provided that the earlier submission has finished,
// which submit sees to.
bool VulkanSceneFill::record_draw() {
  VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  if (!check(vkBeginCommandBuffer(draw_, &begin), "vkBeginCommandBuffer")) return false;
  // There is one entry per attachment, in attachment order. The colour entry is ignored because
  // that attachment is loaded, but it has to be there for the depth value to sit at index 1.
  VkClearValue clears[2]{};
  clears[1].depthStencil = {0, 0};
  VkRenderPassBeginInfo pass{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
  pass.renderPass = render_pass_;
  pass.framebuffer = framebuffer_;
  pass.renderArea = {{0, 0}, {width_, height_}};
  pass.clearValueCount = 2;
  pass.pClearValues = clears;
  vkCmdBeginRenderPass(draw_, &pass, VK_SUBPASS_CONTENTS_INLINE);
  vkCmdBindPipeline(draw_, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_);
  vkCmdBindDescriptorSets(draw_, VK_PIPELINE_BIND_POINT_GRAPHICS, layout_, 0, 1, &set_, 0, nullptr);
  const VkDeviceSize offset = 0;
  vkCmdBindVertexBuffers(draw_, 0, 1, &vertex_buffer_, &offset);
  // The sizes of the target and the texture, in that order, for the vertex shader. They are
  // recorded with the commands, so they stay fixed for each submission.
  const float sizes[4] = {static_cast<float>(width_), static_cast<float>(height_), static_cast<float>(texture_w_),
                          static_cast<float>(texture_h_)};
  vkCmdPushConstants(draw_, layout_, VK_SHADER_STAGE_VERTEX_BIT, 0, sizeof sizes, sizes);
  vkCmdDraw(draw_, static_cast<u32>(vertices_.size()), 1, 0, 0);
  vkCmdEndRenderPass(draw_);
  if (!check(vkEndCommandBuffer(draw_), "vkEndCommandBuffer")) return false;

  if (!check(vkBeginCommandBuffer(read_, &begin), "vkBeginCommandBuffer")) return false;
  // Waits for the colour writes of the draw and moves the image to the layout that a copy reads
  // from.
  barrier(read_, colour_, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
          VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
          VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
  VkBufferImageCopy copy{};
  copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  copy.imageExtent = {width_, height_, 1};
  vkCmdCopyImageToBuffer(read_, colour_, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, staging_, 1, &copy);
  // Puts the image back in the layout the render pass expects to find, so that another draw can
  // follow a readback.
  barrier(read_, colour_, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
          VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_ACCESS_TRANSFER_READ_BIT,
          VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
          VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
  return check(vkEndCommandBuffer(read_), "vkEndCommandBuffer");
}

// Runs a recorded buffer to its end, blocking without a time limit. The three steps depend on
// their order: the fence must be signalled by the submission before the wait ends, and it must be
// reset before the next submission can use it. A failed step skips the rest.
bool VulkanSceneFill::submit(VkCommandBuffer commands) {
  if (!ok()) return false;
  VkSubmitInfo info{VK_STRUCTURE_TYPE_SUBMIT_INFO};
  info.commandBufferCount = 1;
  info.pCommandBuffers = &commands;
  return check(vkQueueSubmit(queue_, 1, &info, fence_), "vkQueueSubmit") &&
         check(vkWaitForFences(device_, 1, &fence_, VK_TRUE, UINT64_MAX), "vkWaitForFences") &&
         check(vkResetFences(device_, 1, &fence_), "vkResetFences");
}

// Returns a copy of the colour target, 4 bytes a pixel in red, green, blue, alpha order, row after
// row without padding, or an empty vector when the submission fails. It overwrites the staging
// buffer, so the texture's texels are no longer there afterwards.
std::vector<u8> VulkanSceneFill::read_target() {
  if (!submit(read_)) return {};
  const u8* bytes = static_cast<const u8*>(staging_bytes_);
  return std::vector<u8>(bytes, bytes + 4ull * width_ * height_);
}

// Also cleans up after a constructor that stopped halfway: Vulkan's destroy and free calls ignore
// null handles, which relies on the members starting as null. The device's objects go before the
// device, and the device before the instance.
VulkanSceneFill::~VulkanSceneFill() {
  if (device_ != VK_NULL_HANDLE) {
    // Nothing may be destroyed while the queue still uses it, so the device must be idle first.
    vkDeviceWaitIdle(device_);
    vkDestroyFence(device_, fence_, nullptr);
    // Destroying the pool also frees the three command buffers allocated from it, just as the
    // descriptor pool takes its set along.
    vkDestroyCommandPool(device_, command_pool_, nullptr);
    vkDestroyPipeline(device_, pipeline_, nullptr);
    vkDestroyFramebuffer(device_, framebuffer_, nullptr);
    vkDestroyRenderPass(device_, render_pass_, nullptr);
    vkDestroyPipelineLayout(device_, layout_, nullptr);
    vkDestroyDescriptorPool(device_, descriptor_pool_, nullptr);
    vkDestroyDescriptorSetLayout(device_, set_layout_, nullptr);
    vkDestroySampler(device_, sampler_, nullptr);
    for (VkBuffer b : {staging_, vertex_buffer_}) vkDestroyBuffer(device_, b, nullptr);
    for (VkImageView v : {colour_view_, depth_view_, texture_view_}) vkDestroyImageView(device_, v, nullptr);
    for (VkImage i : {colour_, depth_, texture_}) vkDestroyImage(device_, i, nullptr);
    // Memory is freed after the buffers and images bound to it are gone. Freeing it also ends the
    // mappings made in make_buffer, so there is no separate unmap.
    for (VkDeviceMemory m : {colour_memory_, depth_memory_, texture_memory_, staging_memory_, vertex_memory_}) {
      vkFreeMemory(device_, m, nullptr);
    }
    vkDestroyDevice(device_, nullptr);
  }
  if (instance_ != VK_NULL_HANDLE) vkDestroyInstance(instance_, nullptr);
}

}  // namespace vulkan_bench
