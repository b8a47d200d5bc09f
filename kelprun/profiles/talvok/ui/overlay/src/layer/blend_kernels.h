#pragma once
#include "talvok/overlay/overlay_layer.h"

namespace talvok {

// What the layer blend reads of the layer, as plain pointers (the kernels call no library
// code): its pixels and size, each row's touched columns [left, right) and the rows first..end
// that bound them, and for a frame of another width the layer column of each frame column.
struct OverlayBlendView {
  const u32* pixels = nullptr;
  int width = 0;
  int height = 0;
  const int* left = nullptr;
  const int* right = nullptr;
  int first = 0;
  int end = 0;
  const u32* column_map = nullptr;
};

// The overlay's two blends of one instruction set.
struct OverlayBlendKernels {
  // The layer's touched columns laid over a frame (blend_overlay_layer, past its checks).
  void (*layer)(const OverlayBlendView& layer, u32* frame, int frame_width, int frame_height) = nullptr;
  // A coverage mask blended in a colour (blend_coverage).
  void (*coverage)(u32* pixels, int width, int height, const kelprun::u8* mask, int mask_width, int mask_height,
                   int x, int y, u32 colour) = nullptr;
};

// The layer's touched columns over a frame through these kernels; the sizes were checked.
void blend_layer_with(const OverlayBlendKernels& kernels, const OverlayLayerState& layer, u32* frame, int frame_width,
                      int frame_height);

OverlayBlendKernels overlay_blend_kernels_plain();
OverlayBlendKernels overlay_blend_kernels_avx2();  // only where the processor has AVX2

enum class OverlayBlendPath : kelprun::u8 { plain, avx2 };
// The path in use: set_overlay_blend_path's, else AVX2 where the GPU's eight-pixel spans would
// run (the processor has it and TALVOK_GPU_WIDE does not turn them off), else plain.
OverlayBlendPath overlay_blend_path();
void set_overlay_blend_path(OverlayBlendPath path);
const OverlayBlendKernels& overlay_blend_kernels();

}  // namespace talvok
