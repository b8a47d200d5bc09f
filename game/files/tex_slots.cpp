/*
 * Keeps one table of texture slots shared by dictionary textures and blanks made at run time. A
 * slot is claimed through its used word, then its pair is filled with a name and a texture;
 * TexSlotAlloc leaves that second step to its caller, while TexCreateBlank does both. A blank is
 * built as an in-memory TIM2 file and passed through the ordinary image loader. TexSlotInit has to
 * come first, since it clears the table and writes the slot names.
 */
#include "files/tex_slots.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "render3d/image/img_texture.h"
#include "sdk/fatal.h"
#include "sdk/format.h"
#include "sdk/string.h"

GAME_PIN(TEX_SLOT_TABLE) TexSlotTable GameTexSlots;

namespace {

constexpr uint32_t kInitDone = 1;
constexpr uint32_t kBlankAlignment = 64;
constexpr uint32_t kTim2HeaderBytes = 16;
constexpr uint32_t kTim2PictureHeaderBytes = 48;
constexpr uint32_t kPaletteBytes = 1024;
// The headers and palette take 16 + 48 + 1024 = 1088 bytes, which leaves 17 spare after the
// pixels.
constexpr uint32_t kBlankExtraBytes = 1105;  // headers, palette and the block's slack
constexpr uint32_t kBlankNameBytes = 8;  // "__399"

// The blanks' names, readable for as long as their textures live.
char GameTexBlankNames[kTexSlots][kBlankNameBytes];

// Low byte first; bits above the sixteenth are dropped, which lets put32 pass its whole value for
// the lower half.
void put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
  put16(at, value);
  put16(at + 2, value >> 16);
}

// A TIM2 file of one picture: 8-bit indices with 256 32-bit palette colours, all zero.
void write_blank_tim2(uint8_t* block, uint32_t width, uint32_t height) {
  // Only the headers are written: the caller has already zeroed the block, and that supplies the
  // black palette and the indices. For 128 x 64, pixels is 8192 and the picture's total size 8192
  // + 1024 + 48 = 9264.
  const uint32_t pixels = width * height;
  memcpy(block, "TIM2", 4);
  block[4] = 4;  // version
  block[5] = 0;  // format
  put16(block + 6, 1);
  uint8_t* picture = block + kTim2HeaderBytes;
  put32(picture + 0, pixels + kPaletteBytes + kTim2PictureHeaderBytes);
  put32(picture + 4, kPaletteBytes);
  put32(picture + 8, pixels);
  put16(picture + 12, kTim2PictureHeaderBytes);
  put16(picture + 14, 256);  // palette colours
  picture[16] = 0;           // picture format
  picture[17] = 1;           // mipmaps
  picture[18] = 3;           // palette type: 32-bit colours
  picture[19] = 5;           // image type: 8-bit indices
  put16(picture + 20, width);
  put16(picture + 22, height);
}

bool valid_slot(int slot) { return slot >= 0 && static_cast<uint32_t>(slot) < kTexSlots; }

// The first slot below the capacity whose pair has the name; -1 when none.
int find_named(const char* name) {
  for (uint32_t i = 0; i < GameTexSlots.capacity && i < kTexSlots; ++i) {
    const char* pair_name = GameTexSlots.pairs[i].name;
    if (pair_name != nullptr && strcmp(pair_name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

extern "C" {

void TexSlotInit(uint32_t count) {
  TexSlotTable& table = GameTexSlots;
  if (table.init_word == kInitDone) return;
  if (count > kTexSlots) sdk_fatal_message("texture slots: %u asked, 400 at most", static_cast<unsigned>(count));
  memset(&table, 0, sizeof table);
  // The capacity limits only the search by name; TexSlotAlloc and TexCreateBlank go through all
  // 400 slots.
  table.capacity = count;
  // Three digits and the NUL fill the four bytes exactly. This must follow the memset, which would
  // wipe the names.
  for (uint32_t i = 0; i < kTexSlots; ++i) snprintf(table.names[i], kTexSlotNameBytes, "%03u", static_cast<unsigned>(i));
}

int TexSlotAlloc(void) {
  for (uint32_t i = 0; i < kTexSlots; ++i) {
    if (GameTexSlots.used[i] == 0) {
      GameTexSlots.used[i] = 1;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void TexSlotRelease(int slot) {
  // Only the used mark is cleared. The pair and the blank entry keep their pointers, so whoever
  // frees the texture clears those itself, as TexDictFree does.
  if (valid_slot(slot)) GameTexSlots.used[slot] = 0;
}

// The blank takes its slot, so a dictionary loaded later cannot overwrite its pair.
int TexCreateBlank(uint32_t width, uint32_t height, uint32_t flags) {
  TexSlotTable& table = GameTexSlots;
  // With a blank count of 2 and slots 2 and 3 taken, the blank gets slot 4 and the count becomes
  // 5.
  uint32_t slot = table.blank_count;
  while (slot < kTexSlots && table.used[slot] != 0) ++slot;
  if (slot >= kTexSlots) return -1;
  // The product is formed in 64 bits because 65536 x 65536 would wrap to 0 in 32. The 0xFFFF
  // limits below match the header's 16-bit width and height.
  const uint64_t bytes = uint64_t{width} * height + kBlankExtraBytes;
  if (width > 0xFFFF || height > 0xFFFF || bytes > 0xFFFFFFFFu) return -1;
  auto* block = static_cast<uint8_t*>(HeapAllocAligned(&MainHeap, static_cast<uint32_t>(bytes)));
  if (block == nullptr) return -1;
  memset(block, 0, static_cast<size_t>(bytes));
  write_blank_tim2(block, width, height);
  ImgAllocFn saved_alloc;
  ImgFreeFn saved_free;
  // The image library's allocator is shared state, so it is swapped just for this texture and put
  // back before the result is checked.
  ImgGetAllocator(&saved_alloc, &saved_free);
  if ((flags & kTexBlankVramFlags) != 0) {
    ImgSetAllocator(SysVramAlloc, SysVramFree);
  } else {
    ImgSetAllocator(SysAllocMainAligned, SysFreeMain);
  }
  ImgTexture* texture = ImgCreateTexture(nullptr);
  const int loaded = texture != nullptr ? ImgLoad(texture, block, static_cast<uint32_t>(bytes), 0) : 0;
  ImgSetAllocator(saved_alloc, saved_free);
  // The texture holds its own copy of the picture: the block goes back at once.
  HeapFree(&MainHeap, block);
  // Earlier failures return -1 with no slot taken; this one is fatal.
  if (texture == nullptr || loaded != 1) {
    sdk_fatal_message("texture slots: blank %ux%u not made", static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
  }
  char* name = GameTexBlankNames[slot];
  snprintf(name, kBlankNameBytes, "%s%u", "__", static_cast<unsigned>(slot));
  table.used[slot] = 1;
  table.blank[slot] = texture;
  table.blank_block[slot] = nullptr;
  table.pairs[slot].name = name;
  table.pairs[slot].texture = texture;
  table.blank_count = slot + 1;
  return static_cast<int>(slot);
}

// A name found in a dictionary's slot does not lead to its texture here, because load_item fills
// only the pair; TexSlotPair reaches that one.
ImgTexture* TexSlotTexture(const char* name, int index) {
  if (name == nullptr) return valid_slot(index) ? GameTexSlots.blank[index] : nullptr;
  const int slot = find_named(name);
  return slot >= 0 ? GameTexSlots.blank[slot] : nullptr;
}

TexSlotNamePair* TexSlotPair(const char* name, int index) {
  if (name == nullptr) return valid_slot(index) ? &GameTexSlots.pairs[index] : nullptr;
  const int slot = find_named(name);
  return slot >= 0 ? &GameTexSlots.pairs[slot] : nullptr;
}

}  // extern "C"
