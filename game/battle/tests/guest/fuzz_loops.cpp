// The fuzzers' runs of many calls in a row as one entry each (a call from the host costs far
// more than most of these calls do), and the mode-3 fuzzer's look at the rules' start checks.
#include <stdint.h>

#include "battle/attach/attach_loadouts.h"
#include "battle/attach/attach_names.h"
#include "battle/attach/attach_slot_timers.h"
#include "battle/attach/attach_triggers.h"
#include "battle/face_anim.h"
#include "battle/mode3_rules.h"
#include "battle/shots/attack_pass.h"
#include "battle/shots/shot_prepare.h"
#include "core/base/task.h"
#include "fighters/chr_face_data.h"
#include "gamedata/gd_data.h"
#include "guest_test.h"

namespace {

constexpr uint32_t kNameIds = 480, kNameFields = 7;
constexpr int32_t kFields[kNameFields] = {0, 7, 8, 9, 10, 11, 12};
constexpr uint32_t kLoadoutFieldKinds = 13, kStepsPerTime = 10;
// The effects on each of four fighters: 20 channels' sum and scale, three more scales, three
// status lives, a trigger check, hit properties, hit stat mods and drains.
constexpr uint32_t kFighters = 4, kChannels = 20, kMoreScales = 3, kFirstMoreScale = 55, kStatusLives = 3;
constexpr uint32_t kEffectCalls = kChannels * 2 + kMoreScales + kStatusLives + 4;
// Each fighter's arguments: a mode and a scale per channel, the three scales, the trigger and
// property words, the stat mods' word and pair, the drains' word, damage and counter.
constexpr uint32_t kMoreScaleArgs = kChannels * 2, kHitArgs = kMoreScaleArgs + kMoreScales, kEffectArgs = kHitArgs + 8;

}  // namespace

extern "C" {

uint32_t scale_by_channel_bits(FighterObject* f, int32_t channel, uint32_t value);
uint32_t sum_channel_bits(FighterObject* f, int32_t channel, int32_t mode);
uint32_t status_life_bits(FighterObject* f, int32_t kind);
int32_t hit_drains_bits(FighterObject* a, FighterObject* d, uint32_t word, uint32_t damage, int32_t counter);

// The call under way in a loop of calls that the host starts at a call of its choosing: after
// a call that stopped the module, the host goes on with the next.
uint32_t fuzz_loop_at;

// From call `first` on: the item and material name of each of the `count` ids in `ids` for every
// field, then every id's loadout field.
void attach_read_names(uint32_t first, IdList* list, const int32_t* ids, uint32_t count) {
  const uint32_t name_calls = count * kNameFields * 2;
  for (uint32_t n = first; n < name_calls + kNameIds; ++n) {
    fuzz_loop_at = n;
    if (n >= name_calls) {
      const int32_t id = static_cast<int32_t>(n - name_calls);
      AttachGetLoadoutField(id, 1, id % kLoadoutFieldKinds);
      continue;
    }
    const int32_t id = ids[n / (kNameFields * 2)], field = kFields[n / 2 % kNameFields];
    if (n % 2 == 0) {
      AttachGetItemName(list, id, field);
    } else {
      AttachGetMatName(list, id, field);
    }
  }
}

// From call `first` on: the attachments' effects on the four fighters `stride` bytes apart from
// `fighters`, each against the next, with the arguments in `args` (kEffectArgs words a fighter),
// then the slot timers' tick.
void attach_effects(uint32_t first, uint8_t* fighters, uint32_t stride, const uint32_t* args) {
  for (uint32_t n = first; n <= kFighters * kEffectCalls; ++n) {
    fuzz_loop_at = n;
    if (n == kFighters * kEffectCalls) {
      AttachTickSlots();
      continue;
    }
    const uint32_t p = n / kEffectCalls, c = n % kEffectCalls;
    FighterObject* f = reinterpret_cast<FighterObject*>(fighters + stride * p);
    FighterObject* other = reinterpret_cast<FighterObject*>(fighters + stride * ((p + 1) % kFighters));
    const uint32_t* a = args + kEffectArgs * p;
    if (c < kMoreScaleArgs) {
      const int32_t channel = static_cast<int32_t>(c / 2);
      if (c % 2 == 0) {
        sum_channel_bits(f, channel, static_cast<int32_t>(a[c]));
      } else {
        scale_by_channel_bits(f, channel, a[c]);
      }
    } else if (c < kHitArgs) {
      scale_by_channel_bits(f, static_cast<int32_t>(kFirstMoreScale + c - kMoreScaleArgs), a[c]);
    } else if (c < kHitArgs + kStatusLives) {
      status_life_bits(f, static_cast<int32_t>(c - kHitArgs));
    } else if (c == kHitArgs + kStatusLives) {
      AttachTriggerCheck(f, other, nullptr, a[kHitArgs], 0);
    } else if (c == kHitArgs + kStatusLives + 1) {
      AttachHitProperties(f, other, nullptr, a[kHitArgs + 1], 0);
    } else if (c == kHitArgs + kStatusLives + 2) {
      AttachApplyHitStatMods(f, other, nullptr, a[kHitArgs + 2], static_cast<int32_t>(a[kHitArgs + 3]),
                             static_cast<int32_t>(a[kHitArgs + 4]), 0);
    } else {
      hit_drains_bits(f, other, a[kHitArgs + 5], a[kHitArgs + 6], static_cast<int32_t>(a[kHitArgs + 7]));
    }
  }
}

// `count` battle frames of shots: the tasks, both fighters' shot preparation, the attack passes.
// Returns the frames run.
uint32_t shot_frames(FighterObject* a, FighterObject* d, uint32_t count) {
  for (uint32_t n = 0; n < count; ++n) {
    TaskRunAll();
    ChrShotsFramePrepare(a);
    ChrShotsFramePrepare(d);
    BtlAttackPassAll();
  }
  return count;
}

// Shot frames as shot_frames runs them, at most `count`, ending after the frame that left no
// task: the frames after it, without a shot, would leave the same state (the fuzzer's shortcut
// test shows it).
uint32_t shot_frames_while_tasks(FighterObject* a, FighterObject* d, uint32_t count) {
  uint32_t n = 0;
  while (n < count) {
    shot_frames(a, d, 1);
    ++n;
    if (TaskCount() == 0) break;
  }
  return n;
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

// The kind of start check mode-3 rule `rule` has (kGdMode3Availability): -1 none, else bit 0 a
// prerequisite rule, bit 1 a group count, its flags from bit 2 on.
int32_t mode3_rule_check_kind(int32_t rule) {
  for (const GdMode3Availability* a = kGdMode3Availability; a->rule != -1; ++a) {
    if (a->rule == rule)
      return (a->prerequisite != -1 ? 1 : 0) | (a->count != -1 ? 2 : 0) | static_cast<int32_t>(a->flags << 2);
  }
  return -1;
}

// The mode-3 rules loaded as ProgLoadRules loads them, of the first `count` records only: the
// others stay as they were (the fuzzer's start holds them loaded from zero bytes).
void mode3_load_rules(const uint8_t* source, uint32_t count) {
  for (uint32_t n = 0; n < count; ++n) {
    ProgCopyRuleSource(ProgMasterRule(static_cast<int32_t>(n)), source + n * kMode3RuleSourceBytes);
    *ProgWorkingRule(static_cast<int32_t>(n)) = *ProgMasterRule(static_cast<int32_t>(n));
  }
}

void fuzz_loop_entries(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(attach_read_names),
                                 reinterpret_cast<const void*>(attach_effects),
                                 reinterpret_cast<const void*>(&fuzz_loop_at),
                                 reinterpret_cast<const void*>(shot_frames),
                                 reinterpret_cast<const void*>(shot_frames_while_tasks),
                                 reinterpret_cast<const void*>(face_steps),
                                 reinterpret_cast<const void*>(mode3_rule_check_kind),
                                 reinterpret_cast<const void*>(mode3_load_rules)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
