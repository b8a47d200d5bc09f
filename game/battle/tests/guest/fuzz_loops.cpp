// The fuzzers' runs of many calls in a row as one entry each: a call from the host costs far
// more than most of these calls do.
#include <stdint.h>

#include "battle/attach/attach_loadouts.h"
#include "battle/attach/attach_names.h"
#include "battle/face_anim.h"
#include "battle/shots/attack_pass.h"
#include "battle/shots/shot_prepare.h"
#include "core/base/task.h"
#include "fighters/chr_face_data.h"
#include "guest_test.h"

namespace {

constexpr uint32_t kNameIds = 480, kNameFields = 7, kNameCalls = kNameIds * kNameFields * 2;
constexpr int32_t kFields[kNameFields] = {0, 7, 8, 9, 10, 11, 12};
constexpr uint32_t kLoadoutFieldKinds = 13, kStepsPerTime = 10;

}  // namespace

extern "C" {

// The call under way in attach_read_names: a run that stopped the module goes on after it.
uint32_t attach_names_at;

// From call `first` on: every id's item and material name for every field, then every id's
// loadout field.
void attach_read_names(IdList* list, uint32_t first) {
  for (uint32_t n = first; n < kNameCalls + kNameIds; ++n) {
    attach_names_at = n;
    if (n >= kNameCalls) {
      const int32_t id = static_cast<int32_t>(n - kNameCalls);
      AttachGetLoadoutField(id, 1, id % kLoadoutFieldKinds);
      continue;
    }
    const int32_t id = static_cast<int32_t>(n / (kNameFields * 2)), field = kFields[n / 2 % kNameFields];
    if (n % 2 == 0) {
      AttachGetItemName(list, id, field);
    } else {
      AttachGetMatName(list, id, field);
    }
  }
}

// `count` battle frames of shots: the tasks, both fighters' shot preparation, the attack passes.
void shot_frames(FighterObject* a, FighterObject* d, uint32_t count) {
  for (uint32_t n = 0; n < count; ++n) {
    TaskRunAll();
    ChrShotsFramePrepare(a);
    ChrShotsFramePrepare(d);
    BtlAttackPassAll();
  }
}

// `steps` steps of the fighter's face animation with its blink timer, the animation set after
// every tenth step to the next of `times`.
void face_steps(FighterObject* f, const int32_t* times, uint32_t steps) {
  for (uint32_t step = 0; step < steps; ++step) {
    ChrFaceAnimStep(f, nullptr, nullptr);
    ChrBlinkTick(f);
    if (step % kStepsPerTime == kStepsPerTime - 1) ChrFaceAnimAt(f, times[step / kStepsPerTime], nullptr, nullptr);
  }
}

void fuzz_loop_entries(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(attach_read_names),
                                 reinterpret_cast<const void*>(&attach_names_at),
                                 reinterpret_cast<const void*>(shot_frames), reinterpret_cast<const void*>(face_steps)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
