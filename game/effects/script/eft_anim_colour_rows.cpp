// Opcode 18's colour fades (kind 6): a channel's packed colour to a goal colour in N equal
// steps of each byte. Part and channel index as `EftBindChannelOf` takes them; a binding
// without such a part gets no animator.
#include "effects/script/eft_anim_rows.h"
#include "effects/script/eft_bindings.h"

namespace {

void fade(const EftOp& op, const uint32_t* a, const uint32_t* b, int32_t part, int32_t channel, uint32_t goal) {
  float to[4];
  EftUnpackColour(goal, to);
  EftAnimEachBinding(op, a, b, kAnimColour, [&](EftAnimator* anim, EftBinding* binding) {
    EftBindChannel* ch = EftBindChannelOf(binding, part, channel);
    if (ch == nullptr) return false;
    auto& c = anim->colour;
    c.target = &ch->colour;
    EftUnpackColour(ch->colour, c.colour);
    for (int i = 0; i < 4; ++i) c.step[i] = (to[i] - c.colour[i]) / static_cast<float>(anim->frames_left);
    return true;
  });
}

}  // namespace

// 0: words part, channel, goal; 18: C the goal, words part, channel; 28: C part, D channel,
// the goal word; 29: C part, D channel, E the goal.
uint32_t* EftAnimColourFade(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
  switch (EftSubOf(op.pc)) {
    case 0: {
      uint32_t* w = EftOp2(op, &a, &b);
      fade(op, a, b, EftInt(w), EftInt(w + 1), w[2]);
      return w + 3;
    }
    case 18: {
      uint32_t* w = EftOp3(op, &a, &b, &c);
      fade(op, a, b, EftInt(w), EftInt(w + 1), *c);
      return w + 2;
    }
    case 28: {
      uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
      fade(op, a, b, EftInt(c), EftInt(d), w[0]);
      return w + 1;
    }
    default: {
      uint32_t* next = EftOpNext(op, &e, EftOpNext(op, &d, EftOp3(op, &a, &b, &c)));
      fade(op, a, b, EftInt(c), EftInt(d), *e);
      return next;
    }
  }
}
