#pragma once
#include <vulkan/vulkan.h>

#include <vector>

#include "device/vulkan_state.h"
#include "talvok/edge_scaler/upscale_service.h"

// The native path's textures: kept ones made once per pixel address until a let-go, transient
// ones (textures at a scale) made for one job, and the blank white texel for untextured draws.
namespace talvok {

struct TextureUpload {
  TextureImage* texture = nullptr;
  const u32* source = nullptr;  // null: the blank texel
  int width = 0;
  int height = 0;
  u64 offset = 0;
  u32 levels = 1;
};

// What one job made: a transient texture per draw slot and the uploads to record.
struct JobTextures {
  std::vector<TextureImage> transient;
  std::vector<TextureUpload> uploads;
  std::vector<UpscaledPicture> enlarged;  // the enlarged sources, held until they are staged
  bool used_transient = false;
};

bool create_blank_texture();
// The budget check, then every new texture of the job made and staged; false on a failure.
bool prepare_job_textures(const NativeFrameJob& job, JobTextures& textures);
void record_texture_uploads(VkCommandBuffer commands, const JobTextures& textures);
// The descriptor set of draw i (texture and sampler); null when it cannot be had.
VkDescriptorSet draw_texture_set(const NativeFrameJob& job, std::size_t draw, JobTextures& textures);
// Drops the job's transient textures (waiting for the device when there were any).
void finish_job_textures(JobTextures& textures);
// Every kept texture goes; the blank texture forgets its sets.
void drop_native_textures();
// At stop: the kept textures and the blank texture.
void destroy_native_textures();

}  // namespace talvok
