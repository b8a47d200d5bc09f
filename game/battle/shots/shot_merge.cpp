/*
 * Combines the hit data of several shots into one record. ShotMergeHit is called once per shot
 * with the number already merged, and ShotMergeFinish once at the end with the total. In between,
 * the averaged fields hold plain sums, so the record is not ready for use until the finish has
 * run.
 */
#include "battle/shots/shot_merge.h"

#include "sdk/string.h"

namespace {

constexpr uint32_t kLendsReactionIds = 0x8;   // set +40
constexpr uint32_t kLendsDecay = 0x2;         // set +40, with class flag 0x4000
constexpr uint32_t kLendsDecayClass = 0x4000;

// Trajectory words 2 to 4 hold float bits in integer storage, while words 0 and 1 are signed
// integers.
float as_float(uint32_t bits) { return __builtin_bit_cast(float, bits); }
uint32_t as_bits(float f) { return __builtin_bit_cast(uint32_t, f); }
int32_t larger(int32_t a, int32_t b) { return a > b ? a : b; }

// The eight float sums of the merge, each with the other set's value: the sum of two sets,
// and at the end the division by the count.
template <typename Visit>
void each_float_sum(HitVolumeSet& r, const HitVolumeSet& o, Visit visit) {
  // Both arrays must list the same fields in the same order, because they are paired by index.
  float* const mine[] = {&r.knockback[0], &r.knockback[1], &r.guard_push[0], &r.reaction_params[0],
                         &r.reaction_params[1], &r.value_152};
  const float theirs[] = {o.knockback[0], o.knockback[1], o.guard_push[0], o.reaction_params[0],
                          o.reaction_params[1], o.value_152};
  for (int i = 0; i < 6; ++i) visit(*mine[i], theirs[i]);
  for (int i = 2; i < 4; ++i) {
    float f = as_float(r.trajectory[i]);
    visit(f, as_float(o.trajectory[i]));
    r.trajectory[i] = as_bits(f);
  }
}

// The stronger shot's attack words (the later on a tie).
void take_stronger(ShotObject* rec, const ShotObject* s) {
  HitVolumeSet& r = rec->set;
  const HitVolumeSet& o = s->set;
  rec->task = s->task;
  r.flags_b = o.flags_b;
  r.flags_c = o.flags_c;
  r.strength = o.strength;
  r.height_class = o.height_class;
  r.level = o.level;
  const bool lends = (o.flags_b & kLendsReactionIds) != 0;
  // Without the flag the ids become -1, so those of a weaker shot do not remain.
  r.reaction_ids[0] = lends ? o.reaction_ids[0] : -1;
  r.reaction_ids[1] = lends ? o.reaction_ids[1] : -1;
  if (!lends) r.flags_b &= ~kLendsReactionIds;
  memcpy(r.effects, o.effects, sizeof r.effects);
  memcpy(r.effect_variants, o.effect_variants, sizeof r.effect_variants);
  r.recontact_interval = o.recontact_interval;
  memcpy(r.contact_class, o.contact_class, sizeof r.contact_class);
  memcpy(r.contact_id, o.contact_id, sizeof r.contact_id);
  memcpy(r.contact_time, o.contact_time, sizeof r.contact_time);
}

}  // namespace

extern "C" {

void ShotMergeHit(ShotObject* rec, const ShotObject* s, int32_t merged) {
  if (merged == 0) {
    // Copies the whole record, its list node and pool link included, so the copy must not be
    // passed to ShotFree.
    memcpy(rec, s, sizeof *rec);
    return;
  }
  HitVolumeSet& r = rec->set;
  const HitVolumeSet& o = s->set;
  r.flags_a |= o.flags_a;
  // Strength is compared before take_stronger overwrites it. The maxima and sums below use fields
  // it leaves alone.
  if (o.strength >= r.strength) take_stronger(rec, s);
  for (int i = 0; i < 3; ++i) {
    r.reactions[i] = larger(r.reactions[i], o.reactions[i]);
    r.stun[i] = larger(r.stun[i], o.stun[i]);
  }
  r.hit_stop = larger(r.hit_stop, o.hit_stop);
  r.hit_stop_delay = larger(r.hit_stop_delay, o.hit_stop_delay);
  r.cancel_time = larger(r.cancel_time, o.cancel_time);
  if (as_float(o.trajectory[4]) > as_float(r.trajectory[4])) r.trajectory[4] = o.trajectory[4];
  // Stays a sum: values of 30 and 50 give 80, and the finish does not divide it.
  r.attack_value += o.attack_value;
  for (int i = 0; i < 2; ++i) r.trajectory[i] = static_cast<uint32_t>(static_cast<int32_t>(r.trajectory[i]) +
                                                                      static_cast<int32_t>(o.trajectory[i]));
  each_float_sum(r, o, [](float& mine, float theirs) { mine += theirs; });
  // Halved at each merge instead of at the finish, so later shots weigh more: 4, 0, 0 goes to 2
  // and then 1.
  for (int i = 0; i < 3; ++i) r.knockback_dir[i] = (r.knockback_dir[i] + o.knockback_dir[i]) / 2.0f;
  // Does not depend on strength; the last shot with both flags sets the decay.
  if ((o.flags_b & kLendsDecay) != 0 && (s->class_flags & kLendsDecayClass) != 0) r.combo_decay = o.combo_decay;
}

void ShotMergeFinish(ShotObject* rec, int32_t merged) {
  HitVolumeSet& r = rec->set;
  // One shot needs no division. Integer words truncate toward zero, so a sum of 7 over 2 shots
  // gives 3.
  if (merged >= 2) {
    for (int i = 0; i < 2; ++i) r.trajectory[i] = static_cast<uint32_t>(static_cast<int32_t>(r.trajectory[i]) / merged);
    each_float_sum(r, r, [merged](float& mine, float) { mine /= static_cast<float>(merged); });
  }
  // Copied after the division, so the alternate trajectory receives the averages.
  memcpy(r.trajectory_alt, r.trajectory, sizeof r.trajectory_alt);
  r.reaction_params[2] = r.reaction_params[0];
}

}  // extern "C"
