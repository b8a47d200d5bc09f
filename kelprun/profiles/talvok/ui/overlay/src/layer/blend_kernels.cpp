/*
 * Picks the plain or AVX2 blend kernels at run time, settling the choice on first use and keeping
 * it in an atomic that the setter can replace.
 */
#include "layer/blend_kernels.h"

#include <atomic>

#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

// Negative means not chosen yet.
std::atomic<int> chosen_path{-1};

}  // namespace

OverlayBlendPath overlay_blend_path() {
  int path = chosen_path.load(std::memory_order_acquire);
  if (path < 0) {
    const bool wide = span_paths_from_environment().span_avx2;
    path = static_cast<int>(wide ? OverlayBlendPath::avx2 : OverlayBlendPath::plain);
    chosen_path.store(path, std::memory_order_release);
  }
  return static_cast<OverlayBlendPath>(path);
}

void set_overlay_blend_path(OverlayBlendPath path) { chosen_path.store(static_cast<int>(path), std::memory_order_release); }

// The path is read on every call, so a later set_overlay_blend_path takes effect on the next
// blend.
const OverlayBlendKernels& overlay_blend_kernels() {
  static const OverlayBlendKernels plain = overlay_blend_kernels_plain();
  if (overlay_blend_path() == OverlayBlendPath::plain) return plain;
  static const OverlayBlendKernels avx2 = overlay_blend_kernels_avx2();
  return avx2;
}

}  // namespace talvok
