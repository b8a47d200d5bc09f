/*
 * Turns a box's nested text into one flat run of entry numbers. A walker is begun on a box and a
 * mode, then asked for entries until it gives -1. It holds the position and a stack of return
 * positions, so texts nest without recursion.
 */
#include "ui2d/txt_walk.h"

namespace {

// Fails without moving the walker when the stack is full; the callers then end the walk.
bool enter(TxtWalker* w, int32_t target, int32_t back) {
  if (w->depth >= kTxtNesting) return false;
  w->back[w->depth++] = back;
  w->next = target;
  return true;
}

// The start entry of slot n's text, or -1.
int32_t slot_start(const TxtBox* box, int32_t n) {
  if (n < 1 || n >= static_cast<int32_t>(kTxtSlots)) return -1;
  const int32_t start = box->settings.insert_start[n];
  // A start of 0 counts as unset, so no slot can insert the text at entry 0.
  return start > 0 && static_cast<uint32_t>(start) < box->capacity ? start : -1;
}

}  // namespace

extern "C" {

void TxtWalkBegin(TxtWalker* walker, const TxtBox* box, uint32_t mode) {
  walker->box = box;
  walker->mode = mode;
  walker->next = 0;
  walker->depth = 0;
}

int32_t TxtWalkNext(TxtWalker* w) {
  const TxtBox* box = w->box;
  while (w->next >= 0 && static_cast<uint32_t>(w->next) < box->capacity && box->chars != nullptr) {
    // Stepping first makes w->next the return position that enter() stores.
    const int32_t at = w->next++;
    const TxtChar& c = box->chars[at];
    if (c.kind == kTxtEmpty) break;
    if (c.kind != kTxtControl) return at;
    const int32_t operand = c.operand_count > 0 ? c.operands[0] : -1;
    switch (c.code) {
      case kTxtStart: continue;
      case kTxtEnd:
        if (w->depth == 0) {
          w->next = -1;
          return at;  // the end of the text aligns its last line
        }
        w->next = w->back[--w->depth];
        continue;
      case kTxtInsert: {
        const int32_t start = slot_start(box, operand);
        // An empty slot only skips the code.
        if (start >= 0 && !enter(w, start, w->next)) w->next = -1;
        continue;
      }
      case kTxtJump: {
        if (w->mode == kTxtWalkReveal) continue;
        int32_t target = -1;
        if (w->mode == kTxtWalkLayout) {
          if (operand >= 0 && operand < static_cast<int32_t>(kTxtJumps)) target = box->settings.jumps[operand];
        } else {
          target = slot_start(box, operand);
        }
        if (target >= 0 && !enter(w, target, w->next)) w->next = -1;
        continue;
      }
      default: return at;
    }
  }
  w->next = -1;
  return -1;
}

}  // extern "C"
