// Compiled for the plain instruction set.
#include "layer/blend_kernels_body.h"

namespace talvok {

OverlayBlendKernels overlay_blend_kernels_plain() { return kernels_of_this_instruction_set(); }

}  // namespace talvok
