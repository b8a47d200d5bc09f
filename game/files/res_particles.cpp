/*
 * Builds an effect data set from two files that share a stem, and takes it apart again. The record
 * is zeroed first, so whichever step fails, the release can tell from the null fields what was
 * loaded. One check after both loads decides between an entry and a full release.
 */
#include "files/res_particles.h"

#include "files/file_access.h"
#include "files/res_model.h"
#include "files/tex_dict.h"
#include "effects/particles/eft_data_set.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kPathBytes = 256;
constexpr uint32_t kSuffixRoom = 9;  // "_psp.ttd" and its NUL

// Cuts at the first dot, so "fire.x.par" gives "fire_psp.ttd". The stem is held to 247 bytes,
// which with the 9 of the longest suffix fills the 256-byte path exactly.
void stem_with(char* path, const char* name, const char* suffix) {
  const char* dot = strchr(name, '.');
  const size_t stem = dot != nullptr ? static_cast<size_t>(dot - name) : strlen(name);
  const size_t kept = stem < kPathBytes - kSuffixRoom ? stem : kPathBytes - kSuffixRoom;
  memcpy(path, name, kept);
  strcpy(path + kept, suffix);
}

}  // namespace

ResEntry* res_load_particles(const char* name, uint32_t flags) {
  char path[kPathBytes];
  EftDataSet* set = static_cast<EftDataSet*>(HeapAlloc(&MainHeap, sizeof(EftDataSet)));
  if (set == nullptr) return nullptr;
  memset(set, 0, sizeof *set);
  stem_with(path, name, "_psp.ttd");
  set->textures = TexDictLoadFile(path, flags);
  stem_with(path, name, ".par");
  set->file = set->textures != nullptr ? ResLoadFile(path, flags & kResPassOn) : nullptr;
  if (set->file != nullptr) {
    const uint32_t size = FileLastSize();
    set->ptl = ResParChunk(set->file, size, "ptl");
    set->txg = ResParChunk(set->file, size, "txg");
    set->ref = ResParChunk(set->file, size, "ref");
  }
  if (EftDataSetFits(set) == 0) {
    res_free_particles(flags, set);
    return nullptr;
  }
  // The path buffer now holds the ".par" name, the last one written, and the entry is named after
  // it.
  ResEntry* entry = res_new_entry(path, flags);
  entry->data = set;
  return entry;
}

void res_free_particles(uint32_t flags, EftDataSet* set) {
  if (set->textures != nullptr) TexDictFree(set->textures, 0);
  // The file was loaded with at most kResPassOn, so it goes to the main heap even when the set's
  // flags ask for video memory.
  if (set->file != nullptr) res_free_file(flags & ~kResVram, set->file);
  HeapFree(&MainHeap, set);
}
