/*
 * Builds a shot's attack data in two stages. ShotBuildParams rearranges a source record into a
 * ShotParams and fills in fixed defaults; ShotApplyAttackWords then converts that into the units
 * and duplicated fields of the shot's hit volume set. The kind block is copied as it stands, with
 * a size that depends on the kind.
 */
#include "battle/shots/shot_params.h"

#include "sdk/string.h"

namespace {

constexpr uint32_t kForcedAttackFlag = 0x4;       // set +40
constexpr uint32_t kCopiesSecondWindow = 0x2000000;  // class flags: set +4/+8 also to +12/+16
constexpr float kPushDefaults[4] = {-0.13f, 0.028f, -0.13f, 0.025f};
// Bytes copied per kind, counted from the start of ShotKindParams. Kind 3's 64 bytes are just the
// common fields, kind 1's 132 add 17 kind words, and kind 5's 56 end after speed_factor, without
// the speed limits.
constexpr int32_t kKindBytes[kShotKinds] = {72, 132, 68, 64, 120, 56};
constexpr float kNoHitLimit = 9999.0f;

uint32_t word(const uint32_t* s, uint32_t offset) { return s[offset / 4]; }
int32_t sword(const uint32_t* s, uint32_t offset) { return static_cast<int32_t>(s[offset / 4]); }
// Reinterprets the word's bits instead of converting its value: 0x3F800000 reads as 1.0.
float real(const uint32_t* s, uint32_t offset) { return __builtin_bit_cast(float, s[offset / 4]); }

}  // namespace

extern "C" {

void ShotBuildParams(ShotParams* p, const uint32_t* s) {
  // Fields that are not assigned below must read as zero, among them hit_stop[1], set_value_152
  // and the bounce values other than bounce_count.
  memset(p, 0, sizeof *p);
  p->class_flags = word(s, 0);
  p->mode_flags = word(s, 4);
  p->behaviour_flags = word(s, 8);
  p->contact_flags = word(s, 12);
  p->attack_flags = word(s, 16) | kForcedAttackFlag;
  for (uint32_t i = 0; i < 4; ++i) p->set_words_44[i] = word(s, 20 + 4 * i);
  for (uint32_t i = 0; i < 3; ++i) p->reactions[i] = sword(s, 36 + 4 * i);
  p->damage = sword(s, 48);
  for (uint32_t i = 0; i < 3; ++i) p->set_floats_76[i] = real(s, 52 + 4 * i);
  p->defender_gain = real(s, 64);
  p->attacker_gains[0] = real(s, 68);
  p->attacker_gains[1] = real(s, 72);
  p->trajectory[0] = word(s, 104);
  p->trajectory[1] = word(s, 108);
  p->trajectory_scaled[0] = real(s, 112);
  p->trajectory_scaled[1] = real(s, 116);
  p->trajectory_time = word(s, 120);
  for (uint32_t i = 0; i < 4; ++i) p->push[i] = kPushDefaults[i];
  p->start_delay = sword(s, 88);
  p->active_time = 0xFFFF;
  p->hit_limit = sword(s, 92);
  p->value_128 = sword(s, 96);
  p->rehit = sword(s, 100);
  p->hit_stop[0] = sword(s, 76);
  p->stun[0] = sword(s, 80);
  p->stun[1] = sword(s, 84);
  p->reaction_ids[0] = sword(s, 124);
  p->reaction_ids[1] = sword(s, 128);
  p->value_160 = 100;
  p->volume_scale = real(s, 132);
  p->bounce_count = -1;
  memcpy(p->effects, s + 136 / 4, sizeof p->effects);
  p->volume_list = word(s, 160);
  p->next_definition = word(s, 164);
}

int32_t ShotKindBytes(int32_t kind) { return kind >= 0 && kind < kShotKinds ? kKindBytes[kind] : 0; }

int32_t ShotCopyParam(ShotKindParams* out, const void* source, int32_t kind) {
  const int32_t bytes = ShotKindBytes(kind);
  // Bytes of out beyond the kind's size keep their old contents, and an unknown kind leaves the
  // whole block unchanged.
  if (bytes > 0) memcpy(out, source, static_cast<uint32_t>(bytes));
  return bytes;
}

void ShotApplyAttackWords(ShotObject* shot, const ShotParams* p) {
  HitVolumeSet& set = shot->set;
  set.flags_a = p->contact_flags;
  set.flags_b = p->attack_flags;
  set.flags_c = p->set_words_44[0];
  set.strength = static_cast<int32_t>(p->set_words_44[1]);
  set.height_class = static_cast<int32_t>(p->set_words_44[2]);
  set.level = static_cast<int32_t>(p->set_words_44[3]);
  for (int i = 0; i < 3; ++i) set.reactions[i] = p->reactions[i];
  set.attack_value = p->damage;
  set.combo_decay = p->set_floats_76[0];
  set.combo_scale = p->set_floats_76[1];
  set.chip_factor = p->set_floats_76[2];
  set.defender_gain = p->defender_gain / 100.0f;
  set.attacker_gain_factor = p->attacker_gains[0];
  set.attacker_gain_rate = p->attacker_gains[1];
  // Words 2 and 3 are placeholders: the scaled values are copied over them as raw float bits,
  // since assigning them to the integer array would truncate them. An input of 250 ends up as the
  // bits of 2.5 in both trajectories.
  const uint32_t trajectory[5] = {p->trajectory[0], p->trajectory[1], 0, 0, p->trajectory_time};
  const float scaled[2] = {0.01f * p->trajectory_scaled[0], 0.01f * p->trajectory_scaled[1]};
  uint32_t* const copies[] = {set.trajectory, set.trajectory_alt};
  for (uint32_t* t : copies) {
    memcpy(t, trajectory, sizeof trajectory);
    memcpy(t + 2, scaled, sizeof scaled);
  }
  set.knockback[0] = p->push[0];
  set.knockback[1] = p->push[1];
  set.guard_push[0] = p->push[2];
  set.guard_push[1] = p->push[3];
  set.value_152 = p->set_value_152;
  set.start_delay = static_cast<float>(p->start_delay + 1);
  set.active_time = static_cast<float>(p->active_time);
  // This must follow the two assignments above, whose converted values it copies.
  if ((p->class_flags & kCopiesSecondWindow) != 0) {
    set.second_delay = set.start_delay;
    set.second_length = set.active_time;
  }
  // Zero stays a limit of zero; only a negative value selects 9999.
  shot->hit_limit = p->hit_limit < 0 ? kNoHitLimit : static_cast<float>(p->hit_limit);
  shot->value_92 = static_cast<float>(p->value_128);
  set.rehit_delay = static_cast<float>(p->rehit);
  set.recontact_interval = static_cast<float>(p->rehit);
  set.hit_stop = p->hit_stop[0];
  set.hit_stop_delay = p->hit_stop[1];
  set.stun[0] = set.stun[1] = p->stun[0];
  set.stun[2] = p->stun[1];
  set.reaction_ids[0] = p->reaction_ids[0];
  set.reaction_ids[1] = p->reaction_ids[1];
  for (int i = 0; i < 3; ++i) {
    set.effects[i] = p->effects[2 * i];
    set.effect_variants[i] = p->effects[2 * i + 1];
  }
  // Three pairs fill four slots, so slot 3 repeats the first pair.
  set.effects[3] = p->effects[0];
  set.effect_variants[3] = p->effects[1];
  set.per_target_limit = -1;
  set.start_sound = -1;
  set.knockback_dir[0] = set.knockback_dir[1] = 0.0f;
  set.knockback_dir[2] = 1.0f;
  // The shot's owner has to be set before this call, or the id becomes 0.
  set.window_id = shot->owner != nullptr ? shot->owner->action : 0;
}

}  // extern "C"
