/*
 * Resolves package offsets to pointers and binds a definition to a shot. ShotBindScript hands an
 * offset to ShotLoadDef, which checks all three records through ShotPackageAt, and both head
 * indexes, before its first write, so a rejected definition leaves the shot as it was.
 */
#include "battle/shots/shot_package.h"

#include "battle/shots/shot_params.h"
#include "files/res_cache.h"
#include "script/seq_records.h"

namespace {

constexpr int32_t kFirstHeadIndex = 24;  // definition indexes name header words from 24 on

bool head_index_valid(int32_t index) { return index >= kFirstHeadIndex && index < kFirstHeadIndex + kSeqRecordWords; }

}  // namespace

extern "C" {

const uint32_t* ShotPackageAt(const SeqContext* package, uint32_t offset, uint32_t bytes) {
  if (package == nullptr || package->records == nullptr) return nullptr;
  const SeqHeader* header = SeqHeaderOf(package);
  const uint64_t base = header->w[kSeqCurrentBase];
  if (base == 0) return nullptr;
  uint64_t end = uint64_t{1} << 32;
  const auto* resource = reinterpret_cast<const ResEntry*>(static_cast<uintptr_t>(header->w[kSeqResourceWord]));
  if (resource != nullptr && resource->data != nullptr && resource->size != 0) {
    end = uint64_t{reinterpret_cast<uintptr_t>(resource->data)} + resource->size;
  }
  // The sum is 64 bits wide, so base plus offset cannot wrap. With base 0x1000, offset 0x20 and 48
  // bytes the range ends at 0x1050, which must not exceed end.
  const uint64_t start = base + offset;
  if (start < base || start + bytes > end || (start & 3) != 0) return nullptr;
  return reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(start));
}

void ShotLoadDef(const SeqContext* package, ShotObject* shot, uint32_t offset) {
  if (package == nullptr || shot == nullptr || offset == 0) return;
  auto* d = reinterpret_cast<ShotSpawnRecord*>(
      const_cast<uint32_t*>(ShotPackageAt(package, offset, sizeof(ShotSpawnRecord))));
  if (d == nullptr) return;
  const uint32_t* source = ShotPackageAt(package, d->params_offset, kShotSourceBytes);
  // An unknown kind has size 0: only the block's start is checked, and ShotCopyParam then copies
  // nothing.
  const uint32_t* kinds = ShotPackageAt(package, d->kinds_offset, static_cast<uint32_t>(ShotKindBytes(d->kind)));
  if (source == nullptr || kinds == nullptr || !head_index_valid(d->owner_index) || !head_index_valid(d->model_index))
    return;
  const SeqHeader* header = SeqHeaderOf(package);
  shot->definition = d;
  ShotBuildParams(&shot->params, source);
  ShotCopyParam(&shot->kind_params, kinds, d->kind);
  // These words are written into the package's own record, which the shot keeps a pointer to.
  // Index 24 is header word 0.
  d->owner = header->w[d->owner_index - kFirstHeadIndex];
  d->model = header->w[d->model_index - kFirstHeadIndex];
}

void ShotBindScript(const SeqContext* package, ShotObject* shot, const ShotParams* params) {
  // The offset is passed by value, so params may be shot->params, which ShotLoadDef rebuilds.
  ShotLoadDef(package, shot, params->next_definition);
}

}  // extern "C"
