// The 2D pictures' texture slots: 256 slots, each holding a loaded texture dictionary (its
// pack) with one image entry per picture. A picture is named by its image id, slot id << 16 |
// image index; -1 is no picture, -2 the displayed frame buffer.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ImgTexture;
struct TexDict;

enum : uint32_t { kTexPackSlots = 256, kTexPictureBytes = 284 };
enum : int32_t { kTexNoImage = -1, kTexScreenImage = -2 };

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

// The texture dictionary of the name through the resource cache, with one image entry per
// picture (main heap) through `images` and their number through `count`; null when the
// dictionary is missing or the entries do not fit.
TexDict* TexLoadPack(const char* name, TexImage** images, int32_t* count);
// The lowest free slot filled; its index. -1 when `images` is null, a slot in use has the id
// or every slot is in use.
int TexRegisterPack(uint32_t id, TexDict* pack, TexImage* images, int32_t count);
// The pack of the name loaded and registered under the id; its slot index, -1 when it is
// missing or cannot be registered (nothing is kept then).
int TexLoadAndRegister(const char* name, uint32_t id);
// `count` zeroed entries from the main heap registered under the id; as TexRegisterPack (-1
// also when the entries do not fit).
int TexRegisterEmpty(int32_t count, uint32_t id, TexDict* pack);
// The slot in use with the id, or with image_id >> 16 when the id is negative; null when none.
TexSlot* TexFindSlot(int32_t id, int32_t image_id);
// Frees the image entries of the slot with the id (the slot becomes free; the pack stays).
void TexClearImages(uint32_t id);
// Frees the slot's entries, gives its pack back to the resource cache and clears it: by slot
// id (negative ids do nothing) or by slot index.
void TexReleasePack(int32_t id);
void TexReleaseSlot(uint32_t index);
// Clears the flags of picture `index` of the slot with the id; nothing when there is no such
// picture.
void TexClearImageFlags(uint32_t id, int32_t index);
// Checks that the slot with the id holds a pack with the named picture and that `index` is
// below its count, and clears that picture's flags; the game stops when either is missing.
void TexImageByName(uint32_t id, int32_t index, const char* name);
// Loads the five start-up packs into their slots, skipping the missing ones; the number loaded.
uint32_t TexLoadStartupPacks(void);
// The image entry of the id; null for -1, an unregistered slot id or an index past the count.
TexImage* TexFindImage(int32_t image_id);
// The dictionary texture of the id's picture, or null.
ImgTexture* TexImageData(int32_t image_id);
// Makes the picture the GE's texture (texturing off when it has none; -2 the displayed frame
// buffer); the same id twice in a row emits nothing until TexBindForget.
void TexBind(int32_t image_id);
void TexBindForget(void);
// A blank width x height texture of 8-bit indices in the 400 texture slots (its commands
// compiled) and a picture record of 284 bytes from the main heap holding its width and height
// as floats, stored through `out`; the blank's number, or a negative value (then out's two
// words are cleared).
int TexCreatePicture(uint32_t width, uint32_t height, uint32_t flags, void** out);

SDK_EXTERN_C_END
