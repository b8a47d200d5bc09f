// Compiled with -mavx2: each eight-word lane is one register.
#include "layer/blend_kernels_body.h"

namespace talvok {

OverlayBlendKernels overlay_blend_kernels_avx2() { return kernels_of_this_instruction_set(); }

}  // namespace talvok
