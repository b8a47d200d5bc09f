// The image library's three allocation slots: 0 objects and sequences, 1 pictures, palettes
// and compiled lists, 2 video-memory copies.
#pragma once

#include <stdint.h>

enum ImgSlot { kImgSlotObjects = 0, kImgSlotPictures = 1, kImgSlotVideo = 2 };

void* img_alloc(ImgSlot slot, uint32_t size);
void img_free(ImgSlot slot, void* block);
