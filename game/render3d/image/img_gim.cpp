// GIM: a tree of blocks (type, size, children offset, data offset) under the root at 16.
#include "render3d/image/img_bytes.h"
#include "render3d/image/img_loaders.h"
#include "render3d/image/img_object.h"
#include "render3d/image/img_picture.h"
#include "render3d/image/img_slots.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

enum GimBlockType : uint32_t { kGimPicture = 3, kGimImage = 4, kGimPalette = 5, kGimSequence = 6 };
constexpr uint32_t kBlockHeader = 16;
constexpr uint32_t kRootOffset = 16;

// A block checked to lie inside its parent (offsets from the file's start).
struct GimBlock {
  uint32_t type;
  uint64_t start;
  uint64_t end;
  uint64_t children;
  uint64_t data;
};

// Fills `block` only when its header and its whole size fit before `parent_end`, so a caller may
// follow the offsets without further tests.
bool read_block(const uint8_t* file, uint64_t at, uint64_t parent_end, GimBlock& block) {
  if (at + kBlockHeader > parent_end) return false;
  const uint8_t* head = file + at;
  const uint64_t size = img_u32(head + 4);
  const uint64_t children = img_u32(head + 8);
  const uint64_t data = img_u32(head + 12);
  // A size of at least 16 also makes sure that loops stepping from block to block move forward and
  // come to an end.
  if (size < kBlockHeader || at + size > parent_end) return false;
  // With header, data, children and end in this order, the block's own data is the stretch from
  // `data` to `children`, and its length cannot be negative.
  if (data < kBlockHeader || data > children || children > size) return false;
  block = {img_u16(head), at, at + size, at + children, at + data};
  return true;
}

// The n-th child of `parent` of `type`, or false (also when a child lies outside it).
bool find_child(const uint8_t* file, const GimBlock& parent, uint32_t type, int n,
                GimBlock& found) {
  for (uint64_t at = parent.children; at < parent.end;) {
    GimBlock child;
    if (!read_block(file, at, parent.end, child)) return false;
    // `n` falls only on blocks of the wanted type, so n = 1 skips one match and takes the second,
    // whatever lies between them.
    if (child.type == type && n-- == 0) {
      found = child;
      return true;
    }
    at = child.end;
  }
  return false;
}

// A slot-1 copy of an image or palette block's data, its table made absolute.
ImgPictureHeader* copy_header(const uint8_t* file, const GimBlock& block, bool palette) {
  const uint64_t bytes = block.children - block.data;
  // The fixed header fields are read from the copy, so they must be there in full.
  if (bytes < sizeof(ImgPictureHeader)) return nullptr;
  auto* header = static_cast<ImgPictureHeader*>(img_alloc(kImgSlotPictures, static_cast<uint32_t>(bytes)));
  if (header == nullptr) return nullptr;
  memcpy(header, file + block.data, static_cast<uint32_t>(bytes));
  // The check compares table entries with sizes, so it has to run while they are still offsets,
  // before they become addresses.
  if (!img_header_valid(header, bytes, palette)) {
    img_free(kImgSlotPictures, header);
    return nullptr;
  }
  // Replaces whatever count the file held: the copy starts with one holder.
  header->refs = 1;
  img_table_make_absolute(header);
  return header;
}

// Works in two passes. The first checks each child and counts the sequences, so that their pointer
// array can be allocated once at its exact size; the second copies the data. On failure the parts
// made so far stay attached for the caller to clear.
bool load_children(ImgTexture* image, const uint8_t* file, const GimBlock& picture) {
  int sequences = 0;
  for (uint64_t at = picture.children; at < picture.end;) {
    GimBlock child;
    if (!read_block(file, at, picture.end, child)) return false;
    if (child.type == kGimSequence) ++sequences;
    at = child.end;
  }
  if (sequences > 0) {
    const uint32_t bytes = static_cast<uint32_t>(sequences) * sizeof(uint8_t*);
    image->sequences = static_cast<uint8_t**>(img_alloc(kImgSlotObjects, bytes));
    if (image->sequences == nullptr) return false;
    // Cleared so that a slot not yet filled reads as null.
    memset(image->sequences, 0, bytes);
  }
  for (uint64_t at = picture.children; at < picture.end;) {
    GimBlock child;
    // The result can be ignored because the first pass accepted the same blocks.
    read_block(file, at, picture.end, child);
    at = child.end;
    // The first image and the first palette are taken; later ones are passed over.
    if (child.type == kGimImage && image->picture == nullptr) {
      image->picture = copy_header(file, child, false);
      if (image->picture == nullptr) return false;
    } else if (child.type == kGimPalette && image->palette == nullptr) {
      image->palette = copy_header(file, child, true);
      if (image->palette == nullptr) return false;
    } else if (child.type == kGimSequence) {
      uint8_t* sequence = img_new_sequence(file + child.data,
                                           static_cast<uint32_t>(child.children - child.data));
      if (sequence == nullptr) return false;
      // The count grows only once a sequence exists, so clearing after a failure visits just the
      // filled slots.
      image->sequences[image->sequence_count++] = sequence;
    }
  }
  // A palette and sequences are optional, a picture is not.
  return image->picture != nullptr;
}

int load_picture(ImgTexture* image, const uint8_t* data, const GimBlock& picture) {
  if (!load_children(image, data, picture)) {
    img_clear(image);
    return 0;
  }
  sceKernelDcacheWritebackAll();
  img_analyse(image);
  return 1;
}

}  // namespace

int img_load_gim(ImgTexture* image, const uint8_t* data, uint64_t size, int n) {
  GimBlock root;
  GimBlock picture;
  // `n` picks among the root's picture blocks, counted from 0.
  if (n < 0 || !read_block(data, kRootOffset, size, root) ||
      !find_child(data, root, kGimPicture, n, picture)) {
    return 0;
  }
  return load_picture(image, data, picture);
}

int img_load_gim_picture(ImgTexture* image, const uint8_t* block, uint64_t size) {
  GimBlock picture;
  // The block stands at offset 0 here, so its children's offsets count from the block and not from
  // a file's start.
  if (!read_block(block, 0, size, picture) || picture.type != kGimPicture) return 0;
  return load_picture(image, block, picture);
}
