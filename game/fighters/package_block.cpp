/*
 * Finds the script context inside a fighter's task and derives from its header the address range
 * that package readers are held to. ChrPackageBlock fills base and end last, so a refused resource
 * leaves both 0 and PackageBlockHolds then fails for any read of one byte or more.
 */
#include "fighters/package_block.h"

#include "files/res_cache.h"
#include "script/seq_records.h"
#include "script/seq_task.h"
#include "shared/fighter_object.h"

extern "C" {

SeqContext* ChrScriptContext(const FighterObject* fighter) {
  if (fighter == nullptr || fighter->task == 0) return nullptr;
  return &reinterpret_cast<SeqTask*>(fighter->task)->context;
}

PackageBlock ChrPackageBlock(const FighterObject* fighter) {
  PackageBlock block = {nullptr, 0, 0, 0};
  SeqContext* context = ChrScriptContext(fighter);
  if (context == nullptr || context->records == nullptr) return block;
  block.context = context;
  const SeqHeader* header = SeqHeaderOf(context);
  block.flags = header->w[kSeqScriptFlags];
  const auto* resource = reinterpret_cast<const ResEntry*>(header->w[kSeqResourceWord]);
  if (resource == nullptr || resource->data == nullptr || resource->size == 0) return block;
  const uint32_t start = reinterpret_cast<uint32_t>(resource->data);
  const uint32_t base = header->w[kSeqCurrentBase];
  // Summed in 64 bits, since start plus size could wrap in 32; an end that does not fit is
  // refused.
  const uint64_t end = uint64_t{start} + resource->size;
  if (base < start || base >= end || end > UINT32_MAX) return block;
  block.base = base;
  block.end = static_cast<uint32_t>(end);
  return block;
}

}  // extern "C"
