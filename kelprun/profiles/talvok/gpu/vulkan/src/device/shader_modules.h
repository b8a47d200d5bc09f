#pragma once
#include <cstddef>

#include "kelprun/types.h"

// The renderer's shader modules, compiled from the GLSL beside it at build time.
namespace talvok {

struct ShaderCode {
  const kelprun::u32* words;
  std::size_t bytes;
};

ShaderCode native_vertex_code();
ShaderCode native_fragment_code();
ShaderCode fullscreen_vertex_code();
ShaderCode present_fragment_code();
ShaderCode bloom_fragment_code();
ShaderCode depth_copy_fragment_code();
ShaderCode batch_vertex_code();
ShaderCode batch_fragment_code();

}  // namespace talvok
