// Guest entries that the effect system's tests call one at a time: a fresh heap and task ring
// with the system started, and listener tasks that log each message they are sent.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/system/eft_kills.h"
#include "effects/system/eft_listeners.h"
#include "effects/system/effect_system.h"
#include "guest_test.h"

extern "C" {
uint8_t system_arena[512u << 10] __attribute__((aligned(64)));
}

namespace {

constexpr uint32_t kLogWords = 64;

// A listener's work: the value its handler answers.
struct ListenerWork {
  int32_t answer;
};

// Each message: the answering listener, the message, the kill id and code it saw.
struct Log {
  uint32_t count;
  uint32_t words[kLogWords];
};
Log log;

int listener(void* work, uint32_t message) {
  const ListenerWork* w = static_cast<const ListenerWork*>(work);
  const uint32_t entry[] = {static_cast<uint32_t>(w->answer), message, GameSysWork.kill_target, GameSysWork.kill_code};
  for (const uint32_t word : entry) {
    if (log.count < kLogWords) log.words[log.count++] = word;
  }
  return w->answer;
}

}  // namespace

extern "C" {

// The system started over a fresh heap and ring, with the seeds left as the caller's
// (`seed_a`, `seed_b`) before the start; the log emptied.
void eft_system_setup(uint32_t seed_a, uint32_t seed_b) {
  HeapInit(&MainHeap, system_arena, sizeof system_arena - 16);
  TaskInit();
  GameEffects.started = 0;
  GameEftSeeds = {seed_a, seed_b};
  GameSysWork.kill_target = 0;
  GameSysWork.kill_code = 0;
  log.count = 0;
  EftSystemInit();
}

// A listener task on list 18 that answers `answer`.
void* eft_listener_task(int32_t answer) {
  ListenerWork* work = static_cast<ListenerWork*>(TaskCreate(18, listener, sizeof(ListenerWork)));
  work->answer = answer;
  return work;
}

const Log* eft_listener_log(void) { return &log; }
const EffectSystem* eft_system_state(void) { return &GameEffects; }
const EftSeeds* eft_system_seeds(void) { return &GameEftSeeds; }
void* eft_message_owner(void) { return GameSysWork.msg_owner; }

void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(eft_system_setup), reinterpret_cast<const void*>(eft_listener_task),
      reinterpret_cast<const void*>(eft_listener_log), reinterpret_cast<const void*>(eft_system_state),
      reinterpret_cast<const void*>(eft_system_seeds), reinterpret_cast<const void*>(EftSystemInit),
      reinterpret_cast<const void*>(EftSystemTerm),    reinterpret_cast<const void*>(EftSetModelSlot),
      reinterpret_cast<const void*>(EftSlotRemove),    reinterpret_cast<const void*>(EftSlotSend),
      reinterpret_cast<const void*>(EftSlotBroadcast), reinterpret_cast<const void*>(EftSlotKill),
      reinterpret_cast<const void*>(EftKillAll),       reinterpret_cast<const void*>(EftKillByOwner),
      reinterpret_cast<const void*>(eft_message_owner)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
