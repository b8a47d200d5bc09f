/*
 * Gives each draw of a job the descriptor set for its texture. prepare_job_textures creates the
 * images and copies their pixels to the current command set's staging buffer,
 * record_texture_uploads records the copies and mip blits, draw_texture_set picks the texture and
 * sampler, and finish_job_textures frees what was made for this job only; they must run in that
 * order. Kept textures stay in VulkanState across jobs, found by the address of their source
 * pixels, until the budget is passed or the path is destroyed.
 */
#include "native/native_textures.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "device/vulkan_support.h"
#include "native/command_slots.h"
#include "native/native_choices.h"
#include "native/surface_textures.h"
#include "talvok/edge_scaler/upscale_service.h"

namespace talvok {

namespace {

constexpr VkFormat kTextureFormat = VK_FORMAT_R8G8B8A8_UNORM;

// Forgets the descriptor sets without freeing them; their memory returns when the caller resets
// the pool or when the pool is destroyed.
void destroy_texture(TextureImage& texture) {
  destroy_image(texture.image);
  texture.sets = {};
}

// Makes the image of a texture and queues its upload at the staging offset.
bool make_texture(TextureImage& texture, const u32* source, int width, int height, u32 levels, JobTextures& textures,
                  u64& staging_offset) {
  VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
  // Each smaller level is blitted from the one above it, so the image must also be a transfer
  // source.
  if (levels > 1) usage |= VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
  if (!create_surface_image(kTextureFormat, width, height, usage, VK_IMAGE_ASPECT_COLOR_BIT, texture.image, levels)) {
    destroy_texture(texture);
    return false;
  }
  // The upload holds bare pointers, so the texture must not move before recording, nor the pixels
  // before staging. Only the full-size level takes staging space: 64 by 32 adds 8192 bytes.
  textures.uploads.push_back({&texture, source, width, height, staging_offset, levels});
  staging_offset += static_cast<u64>(width) * static_cast<u64>(height) * 4;
  return true;
}

// Lets go of the whole kept set rather than the oldest part. It runs before a job adds textures,
// so one job may pass the budget and the next one pays for it.
void budget_check() {
  VulkanState& v = vulkan_state();
  if (v.kept_bytes <= v.texture_budget) return;
  const auto start = std::chrono::steady_clock::now();
  drop_native_textures();
  ++v.budget_passes;
  log_frame_cost("textures past the budget, let go", start, 0.0);
}

}  // namespace

bool create_blank_texture() {
  VulkanState& v = vulkan_state();
  return create_surface_image(kTextureFormat, 1, 1, VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
                              VK_IMAGE_ASPECT_COLOR_BIT, v.blank_texture.image, 1);
}

bool prepare_job_textures(const NativeFrameJob& job, JobTextures& textures) {
  VulkanState& v = vulkan_state();
  budget_check();
  const auto start = std::chrono::steady_clock::now();
  textures.transient.assign(job.state_count, TextureImage{});
  u64 offset = 0;
  for (std::size_t i = 0; i < job.state_count; ++i) {
    const NativeDrawState& s = job.states[i];
    if (s.texture == nullptr || s.vertex_count == 0) continue;
    if (s.transient != 0) {
      textures.used_transient = true;
      // Neighbouring draws with the same transient texture share one upload: if draws 3, 4 and 5
      // match, only slot 3 gets an image, and draw_texture_set walks back to it.
      if (i > 0 && job.states[i - 1].transient != 0 && job.states[i - 1].texture == s.texture) continue;
      if (!make_texture(textures.transient[i], s.texture, s.tex_w, s.tex_h, 1, textures, offset)) return false;
      continue;
    }
    // The address alone decides; the pixels behind a known address are not read again.
    if (v.kept_textures.contains(s.texture)) continue;
    // A kept texture that is not a replacement goes to the GPU enlarged when upscaling is on.
    UpscaledPicture enlarged =
        v.upscale_factor >= 2 && s.hd == 0 ? upscale_texture(s.texture, s.tex_w, s.tex_h, v.upscale_factor) : nullptr;
    // Without an enlarged picture the factor is 1 and the source goes up as it is. At factor 2,
    // 128 by 64 becomes 256 by 128.
    const int factor = enlarged != nullptr ? v.upscale_factor : 1;
    const int width = s.tex_w * factor, height = s.tex_h * factor;
    const u32 levels = texture_mip_levels(true, s.hd != 0, width, height);
    TextureImage& kept = v.kept_textures[s.texture];
    if (!make_texture(kept, enlarged != nullptr ? enlarged->data() : s.texture, width, height, levels, textures,
                      offset)) {
      // The lookup above already inserted an empty entry, which later jobs would take for a
      // finished texture.
      v.kept_textures.erase(s.texture);
      return false;
    }
    if (enlarged != nullptr) {
      ++v.textures_enlarged;
      // Keeps the enlarged pixels alive until the copy to staging below.
      textures.enlarged.push_back(std::move(enlarged));
    }
    const u64 size = static_cast<u64>(width) * static_cast<u64>(height) * 4;
    // A full mip chain adds about a third: 256 by 128 is 131072 bytes, counted as 174762.
    v.kept_bytes += levels > 1 ? size * 4 / 3 : size;
  }
  if (!v.blank_uploaded) {
    textures.uploads.push_back({&v.blank_texture, nullptr, 1, 1, offset, 1});
    offset += 4;
  }
  if (!textures.uploads.empty()) {
    // Sized once, after the loop has settled the total, so one buffer holds the whole job's
    // uploads.
    if (!ensure_host_buffer(v.current.texture_staging, offset, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, false)) return false;
    auto* staging = static_cast<u8*>(v.current.texture_staging.mapped);
    for (const TextureUpload& upload : textures.uploads) {
      if (upload.source == nullptr) {
        const u32 white = 0xFFFFFFFF;
        std::memcpy(staging + upload.offset, &white, 4);
      } else {
        std::memcpy(staging + upload.offset, upload.source,
                    static_cast<std::size_t>(upload.width) * static_cast<std::size_t>(upload.height) * 4);
      }
    }
    v.counters.textures_uploaded += textures.uploads.size();
    if (frame_cost_log_on()) {
      char text[96];
      std::snprintf(text, sizeof text, "%zu new textures, %.1f MB, made and staged", textures.uploads.size(),
                    static_cast<double>(offset) / 1048576.0);
      log_frame_cost(text, start, 4.0);
    }
  }
  v.blank_uploaded = true;
  return true;
}

// Must be recorded outside a render pass, where Vulkan allows copies and blits, and before the
// draws that sample these images.
void record_texture_uploads(VkCommandBuffer commands, const JobTextures& textures) {
  const VkBuffer staging = vulkan_state().current.texture_staging.buffer;
  for (const TextureUpload& upload : textures.uploads) {
    const VkImage image = upload.texture->image.image;
    image_barrier(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_UNDEFINED,
                  VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0, upload.levels);
    VkBufferImageCopy copy{};
    copy.bufferOffset = upload.offset;
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageExtent = {static_cast<u32>(upload.width), static_cast<u32>(upload.height), 1};
    vkCmdCopyBufferToImage(commands, staging, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
    int w = upload.width;
    int h = upload.height;
    for (u32 level = 1; level < upload.levels; ++level) {
      image_barrier(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                    VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, level - 1, 1);
      const int next_w = std::max(w / 2, 1);
      const int next_h = std::max(h / 2, 1);
      VkImageBlit blit{};
      blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level - 1, 0, 1};
      blit.srcOffsets[1] = {w, h, 1};
      blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, 1};
      blit.dstOffsets[1] = {next_w, next_h, 1};
      vkCmdBlitImage(commands, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                     1, &blit, VK_FILTER_LINEAR);
      w = next_w;
      h = next_h;
    }
    // After the loop the levels differ in layout: with 4 levels, 0 to 2 are transfer sources and 3
    // is still a destination. Hence two barriers; a single-level image needs only the second.
    if (upload.levels > 1) {
      image_barrier(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                    VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, 0, upload.levels - 1);
    }
    image_barrier(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                  VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, upload.levels - 1, 1);
  }
}

// A surface copy wins over the draw's own texture, and a draw without either gets the blank one.
// The pool follows the texture's lifetime, so that a reset takes only sets whose textures go too.
// Null means a kept texture was not prepared or the pool gave no set.
VkDescriptorSet draw_texture_set(const NativeFrameJob& job, std::size_t draw, JobTextures& textures) {
  VulkanState& v = vulkan_state();
  const NativeDrawState& s = job.states[draw];
  TextureImage* texture = &v.blank_texture;
  VkDescriptorPool pool = v.kept_pool;
  if (TextureImage* copy = surface_texture(s.fb_surface); copy != nullptr) {
    texture = copy;
    pool = v.generations[0].pool;
  } else if (s.texture != nullptr && s.transient != 0) {
    // The slot of this draw, or the last transient texture made before it in the job.
    texture = nullptr;
    for (std::size_t i = draw + 1; i-- > 0;) {
      if (textures.transient[i].image.image != VK_NULL_HANDLE) {
        texture = &textures.transient[i];
        break;
      }
    }
    if (texture == nullptr) {
      texture = &v.blank_texture;
    } else {
      pool = v.transient_pool;
    }
  } else if (s.texture != nullptr) {
    const auto found = v.kept_textures.find(s.texture);
    if (found == v.kept_textures.end()) return VK_NULL_HANDLE;
    texture = &found->second;
  }
  const bool blank = texture == &v.blank_texture;
  const int index = native_sampler_index(v.anisotropic_on, s.anisotropic_allowed != 0, blank, s.bilinear != 0,
                                         s.clamp_u != 0, s.clamp_v != 0);
  // Sets are remembered per sampler and written once, right after allocation, so a set already
  // used by recorded commands is not altered.
  VkDescriptorSet& set = texture->sets[static_cast<std::size_t>(index)];
  if (set != VK_NULL_HANDLE) return set;
  VkDescriptorSetAllocateInfo allocate{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  allocate.descriptorPool = pool;
  allocate.descriptorSetCount = 1;
  allocate.pSetLayouts = &v.native_set_layout;
  if (vkAllocateDescriptorSets(v.device, &allocate, &set) != VK_SUCCESS) {
    set = VK_NULL_HANDLE;
    return VK_NULL_HANDLE;
  }
  VkDescriptorImageInfo image{v.native_samplers[static_cast<std::size_t>(index)], texture->image.view,
                              VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
  VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
  write.dstSet = set;
  write.descriptorCount = 1;
  write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
  write.pImageInfo = &image;
  vkUpdateDescriptorSets(v.device, 1, &write, 0, nullptr);
  return set;
}

void finish_job_textures(JobTextures& textures) {
  VulkanState& v = vulkan_state();
  // The GPU may still be sampling the transient images, so they go only after a wait. Jobs without
  // any skip that cost.
  if (textures.used_transient) timed_device_wait();
  for (TextureImage& t : textures.transient) destroy_texture(t);
  if (textures.used_transient) vkResetDescriptorPool(v.device, v.transient_pool, 0);
  textures.transient.clear();
}

void drop_native_textures() {
  VulkanState& v = vulkan_state();
  timed_device_wait();
  for (auto& [address, texture] : v.kept_textures) destroy_texture(texture);
  v.kept_textures.clear();
  // The blank image stays, but its sets came from the kept pool and die with the reset below.
  v.blank_texture.sets = {};
  v.kept_bytes = 0;
  if (v.kept_pool != VK_NULL_HANDLE) vkResetDescriptorPool(v.device, v.kept_pool, 0);
}

// Does not wait itself: destroy_native_resources has already waited, and destroys the pools
// afterwards.
void destroy_native_textures() {
  VulkanState& v = vulkan_state();
  for (auto& [address, texture] : v.kept_textures) destroy_texture(texture);
  v.kept_textures.clear();
  destroy_texture(v.blank_texture);
}

}  // namespace talvok
