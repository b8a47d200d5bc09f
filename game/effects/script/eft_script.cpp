// An instance's records from the effect pools: the start, the owner and the free.
#include "effects/script/eft_script.h"

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "effects/script/eft_animators.h"
#include "effects/script/eft_bindings.h"
#include "effects/system/effect_system.h"
#include "sdk/string.h"

namespace {

constexpr uint16_t kEftScriptTaskKind = 6;

ItemPool* thread_pool() { return GameEffects.pools[kEftPoolScriptThreads]; }

// Counts each thread as it is stored, so after a failure partway thread_count tells EftScriptFree
// exactly what to give back. take_bindings works the same way.
bool take_threads(EftScript* instance, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    auto* thread = static_cast<EftScriptThread*>(thread_pool() != nullptr ? ItemPoolGet(thread_pool()) : nullptr);
    if (thread == nullptr) return false;
    memset(thread, 0, sizeof *thread);
    // Must follow the memset. Register 1 then gives programs their instance's address, for
    // instance as the base of an indexed operand.
    thread->r[kEftInstance] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(instance));
    instance->threads[instance->thread_count++] = thread;
  }
  return true;
}

bool take_bindings(EftScript* instance, int32_t count) {
  ItemPool* pool = GameEffects.pools[kEftPoolScriptBindings];
  for (int32_t i = 0; i < count; ++i) {
    auto* binding = static_cast<EftBinding*>(pool != nullptr ? ItemPoolGet(pool) : nullptr);
    if (binding == nullptr) return false;
    memset(binding, 0, sizeof *binding);
    instance->bindings[instance->binding_count++] = binding;
  }
  return true;
}

}  // namespace

extern "C" {

EftScript* EftScriptCreate(int list, int32_t n, int32_t m, int32_t k) {
  // One thread is added to the n asked for, so n = 9 fills all ten slots and n = 10 is refused. k
  // = 0 is valid and leaves `integers` null.
  if (n < 0 || n + 1 > kEftScriptThreads || m < 0 || m > kEftScriptBindings || k < 0) return nullptr;
  ItemPool* records = GameEffects.pools[kEftPoolScripts];
  if (records == nullptr) return nullptr;
  auto* instance = static_cast<EftScript*>(TaskCreatePooled(list, EftScriptTask, records));
  if (instance == nullptr) return nullptr;
  TaskSetKind(instance, kEftScriptTaskKind);
  TaskSetContext(instance, instance);
  // Has to come before the takes, which append at the counts cleared here.
  memset(instance, 0, sizeof *instance);
  bool whole = take_threads(instance, n + 1) && take_bindings(instance, m);
  if (whole && k > 0) {
    instance->integers = static_cast<int32_t*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(k) * 4));
    whole = instance->integers != nullptr;
    if (whole) {
      memset(instance->integers, 0, static_cast<uint32_t>(k) * 4);
      instance->integer_count = k;
    }
  }
  if (whole) return instance;
  // Works on a half-built instance: the counts cover what was taken, and the animator list still
  // has a null owner and is skipped.
  EftScriptFree(instance);
  return nullptr;
}

EftScript* EftScriptStart(int32_t n, int32_t m, int32_t k, int list) {
  EftScript* instance = EftScriptCreate(list, n, m, k);
  if (instance == nullptr) return nullptr;
  // 0x400008 is kEftLive plus layer 2, since (0x8 & kEftLayerMask) >> 2 = 2.
  instance->flags = kEftStartFlags;
  instance->state = kEftScriptNew;
  ListInitHead(&instance->animators);
  ListInitHead(&instance->second_list);
  return instance;
}

void EftScriptSetOwner(EftScript* instance, FighterObject* owner) {
  instance->owner = owner;
  // The id is stored beside the pointer because kill and signal messages are matched against it.
  instance->owner_id = ChrOwnerId(owner);
}

void EftScriptFree(EftScript* instance) {
  if (instance->animators.owner != nullptr) EftAnimFreeAll(&instance->animators);
  for (int32_t i = 0; i < instance->thread_count; ++i) ItemPoolPut(thread_pool(), instance->threads[i]);
  for (int32_t i = 0; i < instance->binding_count; ++i) EftBindingFree(instance->bindings[i]);
  instance->binding_count = 0;
  if (instance->integers != nullptr) HeapFree(&MainHeap, instance->integers);
  instance->thread_count = 0;
  instance->integers = nullptr;
  instance->flags &= ~static_cast<uint32_t>(kEftLive);
  // Comes last, because the instance is the task's own pooled record and the steps above still
  // read it.
  TaskDelete(instance);
}

}  // extern "C"
