// A character's face files as the resource cache finds them: each in a file bank under the
// path the face data load asks for, one file's bytes for all, and a fresh cache loading from
// the bank; picture copies come from the main heap. Full tables are banked in the tests, so
// that no lookup falls through to the disc.
#include <stdint.h>

#include "core/base/heap.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "gamedata/gd_paths.h"
#include "guest_test.h"
#include "render3d/image/img_texture.h"
#include "sdk/format.h"

namespace {

constexpr uint32_t kEntries = 96, kBankBytes = 16u << 10;
constexpr int32_t kPackageCategory = 1, kFaceKind = 20;

uint8_t bank[kBankBytes] __attribute__((aligned(64)));

void* image_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void image_free(void* block) { HeapFree(&MainHeap, block); }

// Files n = 0 .. count - 1 of the character's face kind with the extension.
bool bank_files(int32_t character, int32_t count, const char* extension, const void* bytes, uint32_t size) {
  for (int32_t n = 0; n < count; ++n) {
    char path[kGdPathMax + 1];
    char file[kGdPathMax + 8];
    build_resource_path(path, kPackageCategory, character, kFaceKind, n, 0, nullptr);
    snprintf(file, sizeof file, "%s%s", path, extension);
    if (FdbAdd(file, bytes, size, 1) == nullptr) return false;
  }
  return true;
}

}  // namespace

extern "C" {

// `anims` animations, `poses` poses and `mouths` mouth sequences of the character banked,
// each the `size` bytes at `bytes`; 1 when all were banked.
int32_t face_files(int32_t character, int32_t anims, int32_t poses, int32_t mouths, const void* bytes, uint32_t size) {
  ImgSetAllocators(image_alloc, image_free);
  FpackTableInit(kFpackSlots);
  FdbInit(kEntries);
  FdbSetMemory(bank, sizeof bank);
  FileSetSource(kFileSourceDisc);  // the bank answers first
  ResInit(kEntries);
  return bank_files(character, anims, ".fan", bytes, size) && bank_files(character, poses, ".bpo", bytes, size) &&
                 bank_files(character, mouths, ".amo", bytes, size)
             ? 1
             : 0;
}

// The entries the resource cache holds.
int32_t face_files_cached(void) { return GameResources.count; }

void face_files_entries(void) {
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(face_files)));
  result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(face_files_cached)));
}

}  // extern "C"
