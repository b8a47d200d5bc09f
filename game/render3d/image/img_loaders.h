// The four loaders behind ImgLoad. Each reads only the `size` bytes at `data` and leaves the
// (emptied) object empty when it fails; 1 on success.
#pragma once

#include <stdint.h>

#include "render3d/image/img_texture.h"

int img_load_gim(ImgTexture* image, const uint8_t* data, uint64_t size, int n);
// A picture block of a GIM file (its own size bounds it within `size`).
int img_load_gim_picture(ImgTexture* image, const uint8_t* block, uint64_t size);
int img_load_tim2(ImgTexture* image, const uint8_t* data, uint64_t size, int n);
int img_load_bmp(ImgTexture* image, const uint8_t* data, uint64_t size);
int img_load_tga(ImgTexture* image, const uint8_t* data, uint64_t size);
