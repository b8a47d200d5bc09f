/*
 * Queues a change to a fighter's special gauge in pending_gauge and leaves the gauge itself alone.
 * A loss goes straight to the clamp, while a gain first has to be accepted for the team and is
 * then scaled.
 */
#include "battle/btl_add_gauge.h"

#include "battle/attach_channels.h"
#include "battle/btl_vitals.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_status.h"

namespace {

constexpr int32_t kGaugeChannel = 18;
constexpr uint32_t kGaugeMode = 0x18000;  // +560

// The two steps follow each other, so a companion whose owner shares vitals in turn ends at that
// owner's owner.
FighterObject* vitals_owner(FighterObject* f) {
  if ((f->state_flags & kFighterCompanion) != 0 && f->owner != 0) f = reinterpret_cast<FighterObject*>(f->owner);
  if ((f->state_flags & kFighterSharesOwnerVitals) != 0 && f->owner != 0) f = reinterpret_cast<FighterObject*>(f->owner);
  return f;
}

struct TeamProbe {
  int32_t team;
  bool locked;
};

void note_locked(FighterObject* member, uint32_t user) {
  TeamProbe* probe = reinterpret_cast<TeamProbe*>(user);
  if (member->team == probe->team && member->gauge_lock > 0) probe->locked = true;
}

bool team_refuses_gain(const FighterObject* f) {
  if (ChrCountTeamFlags(f->team, kChrWord560, kGaugeMode) != 0) return true;
  TeamProbe probe = {f->team, false};
  // The probe's address travels through the callback's 32-bit user word and is valid only during
  // this call.
  ChrForEach(note_locked, reinterpret_cast<uint32_t>(&probe));
  return probe.locked;
}

float clamp(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

}  // namespace

extern "C" {

void BtlAddGauge(FighterObject* f, float x) {
  if (f == nullptr) return;
  const bool gain = x > 0.0f;
  // Read before f is replaced, so the bonuses come from the fighter that earned the gain, not from
  // the vitals owner.
  const float scale = gain ? ChrStatusScaleC(f) : 1.0f, life = gain ? BtlLifeRatio(f) : 1.0f;
  f = vitals_owner(f);
  if (gain) {
    if (team_refuses_gain(f)) return;
    x = x * scale;
    // At a life ratio of 0.2, a scaled gain of 0.1 becomes 0.13, and the attachments' share is
    // added to that.
    if (life < 0.25f) x = x * 1.3f;
    else if (life < 0.5f) x = x * 1.2f;
    else if (life < 0.75f) x = x * 1.1f;
    x += AttachScaleByChannel(f, kGaugeChannel, x);
  }
  f->pending_gauge = clamp(f->pending_gauge + x, -3.0f, 3.0f);
}

}  // extern "C"
