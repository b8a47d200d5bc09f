// What the loaders share with the object's life: emptying and analysing an object.
#pragma once

#include "render3d/image/img_texture.h"

// Releases the pictures, sequences, compiled list and video copy the object holds.
void img_clear(ImgTexture* image);
// Sets the flags, buffer width, transform and load count from the headers, then the plane.
void img_analyse(ImgTexture* image);
// A slot-0 block holding a share-counted copy of a sequence's `bytes` (the count in the
// 16-bit word at 2, as the picture headers keep theirs); null when it cannot be made.
uint8_t* img_new_sequence(const uint8_t* data, uint32_t bytes);
