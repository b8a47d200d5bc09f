#pragma once
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// At render scale above 1: binds a render-scale copy of the colour Surface holding the
// texture's address when the Surface has the texture's format (0 to 3) and buffer width and
// the texture is not swizzled. True when it bound one.
bool framebuffer_texture(kelprun::Runtime& runtime, kelprun::u32 address, kelprun::i32 format, kelprun::i32 width,
                         kelprun::i32 height, kelprun::u32 buffer_width, bool swizzled);

}  // namespace talvok
