// Opcode 18's animators on a binding's material channels: a byte of the packed colour ramped to
// a goal (kind 7), one of the channel's ten floats ramped linearly (kind 2), curves on a float
// or a colour byte (kind 15) and a float blinking between two values (kind 16). Part and
// channel as `EftBindChannelOf` takes them; a binding without such a part gets no animator.
// Floats 0-4 are the first value, texture scale u, v and offset u, v, 5-9 the further five.
#include "effects/script/eft_anim_rows.h"

namespace {

constexpr uint32_t kColourBytes = 4, kChannelFloats = 10, kCurveFloats = 5;
enum : uint32_t { kChannelByteCurve = 0x2, kChannelFirstCurve = 0x8, kChannelMoreCurve = 0x10 };

float* channel_float(EftBindChannel* ch, uint32_t k) { return &ch->first + k; }
uint8_t* channel_byte(EftBindChannel* ch, uint32_t k) { return reinterpret_cast<uint8_t*>(&ch->colour) + k; }

// The part, channel and index every row of this file names, with the index's bound checked.
struct Target {
  int32_t part, channel;
  uint32_t index;
};

bool in_range(const EftOp& op, uint32_t index, uint32_t count) {
  if (index < count) return true;
  EftScriptFault(op.instance, "channel index outside its record");
  return false;
}

// Words part, channel, index (and the goal word after them), or C part, D channel, E index.
uint32_t* target_words(uint32_t* w, Target* t) {
  *t = {EftInt(w), EftInt(w + 1), w[2]};
  return w + 3;
}
uint32_t* target_operands(const EftOp& op, uint32_t** a, uint32_t** b, Target* t) {
  uint32_t *c = nullptr, *d = nullptr, *e = nullptr;
  uint32_t* w = EftOpNext(op, &e, EftOpNext(op, &d, EftOp3(op, a, b, &c)));
  *t = {EftInt(c), EftInt(d), static_cast<uint32_t>(EftInt(e))};
  return w;
}

template <typename Make>
void each_channel(const EftOp& op, const uint32_t* a, const uint32_t* b, int32_t kind, const Target& t, Make make) {
  EftAnimEachBinding(op, a, b, kind, [&](EftAnimator* anim, EftBinding* binding) {
    EftBindChannel* ch = EftBindChannelOf(binding, t.part, t.channel);
    return ch != nullptr && make(anim, ch);
  });
}

}  // namespace

// 1: words part, channel, byte, goal; 19: C the goal, words part, channel, byte; 30: C part,
// D channel, E byte, the goal word; 31: C part, D channel, E byte, F the goal.
uint32_t* EftAnimChannelByte(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *f = nullptr;
  Target t;
  uint32_t goal = 0;
  uint32_t* next = nullptr;
  switch (EftSubOf(op.pc)) {
    case 1:
      next = target_words(EftOp2(op, &a, &b), &t);
      goal = *next++;
      break;
    case 19: next = target_words(EftOp3(op, &a, &b, &c), &t), goal = *c; break;
    case 30:
      next = target_operands(op, &a, &b, &t);
      goal = *next++;
      break;
    default: next = EftOpNext(op, &f, target_operands(op, &a, &b, &t)), goal = *f; break;
  }
  if (!in_range(op, t.index, kColourBytes)) return nullptr;
  each_channel(op, a, b, kAnimByte, t, [&](EftAnimator* anim, EftBindChannel* ch) {
    auto& v = anim->byte;
    v.target = channel_byte(ch, t.index);
    v.value = static_cast<float>(*v.target);
    v.step = (static_cast<float>(goal & 0xFF) - v.value) / static_cast<float>(anim->frames_left);
    return true;
  });
  return next;
}

// 20: words part, channel, float, goal; 25: C part, D channel, E float, F the goal.
uint32_t* EftAnimChannelFloat(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *f = nullptr;
  Target t;
  float goal = 0.0f;
  uint32_t* next = nullptr;
  if (EftSubOf(op.pc) == 20) {
    next = target_words(EftOp2(op, &a, &b), &t);
    goal = EftFloat(next++);
  } else {
    next = EftOpNext(op, &f, target_operands(op, &a, &b, &t));
    goal = EftFloat(f);
  }
  if (!in_range(op, t.index, kChannelFloats)) return nullptr;
  each_channel(op, a, b, kAnimFloat, t, [&](EftAnimator* anim, EftBindChannel* ch) {
    anim->scalar.target = channel_float(ch, t.index);
    anim->scalar.step = (goal - *anim->scalar.target) / static_cast<float>(anim->frames_left);
    return true;
  });
  return next;
}

// 33, 34, 37: C part, D channel, E selector k, F the goal, G the exponent. 33: float k of the
// first five (the channel gains 0x8), 34: of the further five (0x10), the animator's flag word
// 1 for k = 3 and 4; 37: byte k of the packed colour with an unsigned goal (0x2). Each starts
// from the value it finds.
uint32_t* EftAnimChannelCurve(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *f = nullptr, *g = nullptr;
  Target t;
  uint32_t* next = EftOpNext(op, &g, EftOpNext(op, &f, target_operands(op, &a, &b, &t)));
  const uint32_t sub = EftSubOf(op.pc);
  const bool bytes = sub == 37;
  if (!in_range(op, t.index, bytes ? kColourBytes : kCurveFloats)) return nullptr;
  const float goal = bytes ? static_cast<float>(*f) : EftFloat(f);
  each_channel(op, a, b, kAnimCurve, t, [&](EftAnimator* anim, EftBindChannel* ch) {
    const uint32_t k = sub == 34 ? kCurveFloats + t.index : t.index;
    const float start = bytes ? static_cast<float>(*channel_byte(ch, k)) : *channel_float(ch, k);
    const EftAnimCurveParams p = {
        !bytes && t.index >= 3 ? 1u : 0u,
        anim->frames_left,
        bytes ? kCurveStoreByte : kCurveStoreFloat,
        kCurveScalar,
        bytes ? static_cast<void*>(channel_byte(ch, k)) : channel_float(ch, k),
        &start,
        &goal,
        EftFloat(g)};
    EftAnimCurveSet(anim, &p);
    ch->flags |= bytes ? kChannelByteCurve : sub == 34 ? kChannelMoreCurve : kChannelFirstCurve;
    return true;
  });
  return next;
}

// 41: C part, D channel, E float, then words value A, value B (unsigned integers), duration A,
// duration B and the repeat count (negative: for ever): the float starts at B and heads for A
// over duration A, then back.
uint32_t* EftAnimChannelBlink(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  Target t;
  uint32_t* w = target_operands(op, &a, &b, &t);
  if (!in_range(op, t.index, kChannelFloats)) return nullptr;
  each_channel(op, a, b, kAnimBlink, t, [&](EftAnimator* anim, EftBindChannel* ch) {
    auto& v = anim->blink;
    v.value_a = w[0], v.value_b = w[1];
    v.duration_a = EftInt(w + 2), v.duration_b = EftInt(w + 3), v.repeats = EftInt(w + 4);
    v.target = channel_float(ch, t.index);
    v.value = static_cast<float>(v.value_b);
    *v.target = v.value;
    anim->frames_left = v.duration_a;
    v.step = v.duration_a > 0 ? (static_cast<float>(v.value_a) - v.value) / static_cast<float>(v.duration_a) : 0.0f;
    return true;
  });
  return w + 5;
}
