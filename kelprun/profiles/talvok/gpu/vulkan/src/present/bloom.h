#pragma once
#include <vulkan/vulkan.h>

#include "kelprun/types.h"

// The bloom of the graphics passes, computed at a fixed 240 x 136 in two ping-pong images; the
// present pass adds image 0 with a screen blend.
namespace talvok {

inline constexpr int kBloomWidth = 240;
inline constexpr int kBloomHeight = 136;

// The bloom fragment shader's push block.
struct BloomPass {
  int size[2];
  int bright;
  int swap;
  float step[2];
  float threshold;
};
static_assert(sizeof(BloomPass) == 28);

// Makes the bloom's objects after the present pipeline. False when an object before the
// pipeline cannot be made; a refused pipeline only leaves the bloom off (one line).
bool create_bloom(VkShaderModule fullscreen_vertex);
// Records one pass into the present commands: into image `target` from the source set.
void draw_bloom_pass(int target, VkDescriptorSet source, const BloomPass& pass);
// The five passes from a source picture set; the result is in image 0.
void draw_bloom(VkDescriptorSet source, int width, int height, bool swap);
// Both images leave the undefined layout the first time the bloom is ready.
void prepare_bloom_images(VkCommandBuffer commands);
void destroy_bloom();

}  // namespace talvok
