// The 2D pictures' texture slots: 256 slots, each holding a loaded texture dictionary (its
// pack) with one image entry per picture. A picture is named by its image id, slot id << 16 |
// image index; -1 is no picture.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ImgTexture;
struct TexDict;

enum : uint32_t { kTexPackSlots = 256, kTexPictureBytes = 284 };
enum : int32_t { kTexNoImage = -1 };

// One picture of a pack: its size (as floats) and the dictionary entry's data word.
struct TexImage {
  uint32_t flags;
  float width;
  float height;
  float half_width;
  float half_height;
  uint32_t data;
  uint32_t reserved;
};
static_assert(sizeof(TexImage) == 28);

// In use while `images` is not null.
struct TexSlot {
  uint16_t id;
  int32_t count;
  TexImage* images;
  TexDict* pack;
};
static_assert(sizeof(TexSlot) == 16);

extern TexSlot GameTexPacks[kTexPackSlots];

// The lowest free slot filled; its index. -1 when `images` is null or a slot in use has the
// id; 0 when every slot is in use.
int TexRegisterPack(uint32_t id, TexDict* pack, TexImage* images, int32_t count);
// Frees the image entries of the slot with the id (the slot becomes free; the pack stays).
void TexClearImages(uint32_t id);
// The image entry of the id; null for -1, an unregistered slot id or an index past the count.
TexImage* TexFindImage(int32_t image_id);
// The dictionary texture of the id's picture, or null.
ImgTexture* TexImageData(int32_t image_id);
// Makes the picture the GE's texture (texturing off when it has none); the same id twice in
// a row emits nothing until TexBindForget.
void TexBind(int32_t image_id);
void TexBindForget(void);
// A blank width x height texture of 8-bit indices in the 400 texture slots (its commands
// compiled) and a picture record of 284 bytes from the main heap holding its width and height
// as floats, stored through `out`; the blank's number, or a negative value (then out's two
// words are cleared).
int TexCreatePicture(uint32_t width, uint32_t height, uint32_t flags, void** out);

SDK_EXTERN_C_END
