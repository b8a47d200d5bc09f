// The object whose meters a fighter uses: its owner for a companion object or set-up partner.
#pragma once

#include "fighters/chr_slots.h"

inline bool ChrUsesOwnerMeters(const FighterObject* f) {
  return (f->state_flags & (kFighterCompanion | kFighterSharesOwnerVitals | kFighterSetupAlternative)) != 0;
}

inline FighterObject* ChrMeterHolder(const FighterObject* f) {
  FighterObject* self = const_cast<FighterObject*>(f);
  if (!ChrUsesOwnerMeters(f)) return self;
  FighterObject* owner = ChrGetOwner(f);
  return owner != nullptr ? owner : self;
}
