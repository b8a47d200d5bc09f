// The texture commands and the state block of an image, written into a list writer.
#pragma once

#include "render3d/image/img_texture.h"
#include "sdk/ge_list.h"

// Words the texture commands may take (compiled lists hold as many, then RET).
inline constexpr uint32_t kImgTextureWords = 34;
inline constexpr uint32_t kImgStateWords = 11;

// Writes the texture commands (a CALL of the compiled list when there is one); false when
// fewer than their words are left.
bool img_write_texture(const ImgTexture* image, GeListWriter* writer, bool use_list);
