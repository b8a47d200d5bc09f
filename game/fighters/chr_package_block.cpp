/*
 * Finds the address range of a fighter's script resource, falling back to a wide range when the
 * resource has no data or size.
 */
#include "fighters/chr_package_block.h"

#include "files/res_cache.h"
#include "script/seq_task.h"

ChrPackageBlock ChrPackageBlockOf(const FighterObject* fighter) {
  ChrPackageBlock block = {nullptr, 0, uint64_t{1} << 32};
  if (fighter == nullptr || fighter->task == 0) return block;
  block.context = &reinterpret_cast<SeqTask*>(fighter->task)->context;
  if (block.context->records == nullptr) {
    block.context = nullptr;
    return block;
  }
  const auto* resource = reinterpret_cast<const ResEntry*>(SeqHeaderOf(block.context)->w[kSeqResourceWord]);
  if (resource != nullptr && resource->data != nullptr && resource->size != 0) {
    block.begin = reinterpret_cast<uint32_t>(resource->data);
    // The sum is made in 64 bits so that a block near the top of the address space does not wrap:
    // 0xFFFFFF00 + 0x200 gives 0x100000100.
    block.end = uint64_t{block.begin} + resource->size;
  }
  return block;
}
