/*
 * Obtains the memory for both heaps and sets them up. The main heap's area comes from the C
 * library, the request shrinking until it fits; the system heap's is the single block of a kernel
 * pool, kept with the pool id in GameSysWork. Failing to get either is fatal.
 */
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "sdk/fatal.h"
#include "sdk/memory.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kMainHeapAlignment = 64;
constexpr uint32_t kLoweringStep = 4096;
constexpr uint32_t kSysHeapBytes = 0x80000;
constexpr int kSysPoolPartition = 2;
constexpr SceUInt kSysPoolAttributes = 0x100;

}  // namespace

extern "C" void SysMemInit(uint32_t bytes) {
  // Rounded up to a multiple of 64, in 64 bits so that the addition cannot wrap: 100 becomes 128.
  uint64_t size =
      (uint64_t{bytes} + kMainHeapAlignment - 1) / kMainHeapAlignment * kMainHeapAlignment;
  void* area = nullptr;
  // Lower the request until the C library can give it; below one step nothing is left.
  while ((area = memalign(kMainHeapAlignment, static_cast<size_t>(size))) == nullptr) {
    if (size <= kLoweringStep) sdk_fatal_message("no memory for the main heap");
    size -= kLoweringStep;
  }
  const SceUID pool = sceKernelCreateFpl("OSMEMORY", kSysPoolPartition, kSysPoolAttributes,
                                         kSysHeapBytes, 1, nullptr);
  void* block = nullptr;
  if (pool < 0 || sceKernelAllocateFplCB(pool, &block, nullptr) < 0 || block == nullptr) {
    sdk_fatal_message("no memory for the system heap");
  }
  GameSysWork.sys_pool = pool;
  GameSysWork.sys_block = block;
  HeapInit(&SysHeap, block, kSysHeapBytes);
  HeapInit(&MainHeap, area, static_cast<uint32_t>(size) - 16);
}
