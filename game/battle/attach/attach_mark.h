// The owner's status word C marked for the length of one attachment evaluation: 0x100 for a
// guarded exchange (event 3 or 4), else 0x40; the word is restored when it ends.
#pragma once

#include <stdint.h>

#include "shared/fighter_object.h"

class AttachMark {
 public:
  AttachMark(FighterObject* f, int32_t event_p)
      : f_(f), saved_(f->status[kFighterStatus540]) {
    f_->status[kFighterStatus540] |= event_p == 3 || event_p == 4 ? 0x100u : 0x40u;
  }
  ~AttachMark() { f_->status[kFighterStatus540] = saved_; }
  AttachMark(const AttachMark&) = delete;
  AttachMark& operator=(const AttachMark&) = delete;

 private:
  FighterObject* f_;
  uint32_t saved_;
};
