// Command 0: the screen tint made from a block of the script's data or from a built one (the
// white flash, a plain tint of given colour and times), and its fields while it lives: pass
// mask, colours, shape, flags, kill words, timing by channel and the owner's action check.
#include "battle/battle_state.h"
#include "effects/commands/eft_cmd_objects.h"

namespace {

// The words of a built tint block, and a built block's fixed words.
enum { kBlockWords = 14 };
constexpr uint32_t kBuiltFlags = 4, kBuiltPass = 0x80, kPlainList = 21;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr float kFlashShape = 1.05f;

EftTint* tint_at(const uint32_t* cell) { return reinterpret_cast<EftTint*>(EftAddress(*cell)); }

// A block with the fixed words of the built tints: flags, pass mask, list, times, colour and
// the four shape values, kill id and code 0.
void build_block(uint32_t* block, uint32_t list, uint32_t fade_in, uint32_t hold, uint32_t fade_out, uint32_t colour,
                 uint32_t shape) {
  const uint32_t words[kBlockWords] = {kBuiltFlags, 0, kBuiltPass, list, fade_in, hold, fade_out, colour,
                                       shape,       shape, shape, shape, 0, 0};
  for (int i = 0; i < kBlockWords; ++i) block[i] = words[i];
}

// 0, 1: from the block at w0 for owner A (1 a fan whose centre takes w1); 2: the white flash
// on list A for owner B; 20: a plain tint from the five words after the head.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  uint32_t block[kBlockWords];
  EftTint* t = nullptr;
  uint32_t* next = nullptr;
  if (sub == 20) {
    build_block(block, kPlainList, pc[1], pc[2], pc[3], pc[4], pc[5]);
    t = EftSpawnTint(nullptr, nullptr, 0, block);
    next = pc + 6;
  } else if (sub == 2) {
    const Instr in = fetch(context, thread, pc, caller, 2);
    build_block(block, *in.cells[0], 1, 1, 10, kWhite, __builtin_bit_cast(uint32_t, kFlashShape));
    t = EftSpawnTint(nullptr, fighter_at(in.cells[1]), 0, block);
    next = in.next;
  } else {
    const Instr in = fetch(context, thread, pc, caller, 1);
    t = EftSpawnTint(nullptr, fighter_at(in.cells[0]), static_cast<int32_t>(sub),
                     EftCmdDataPtr(context, in.next, caller));
    if (t != nullptr && sub == 1) {
      t->flags |= kEftTintFan;
      t->colour[0] = in.next[1];
    }
    next = in.next + (sub == 1 ? 2 : 1);
  }
  EftCmdSetResults(thread, EftWordOf(t), caller);
  return next;
}

void set_fades(int16_t* fades, int first, int count, uint32_t frames) {
  for (int c = first; c < first + count; ++c) fades[c] = static_cast<int16_t>(frames);
}

// 11 (channels 0-3) and 13 (0-4): the hold, then the four timing arrays channel by channel.
void set_timing(EftTint* t, const uint32_t* w, int channels) {
  t->hold = static_cast<int32_t>(w[0]);
  int16_t* arrays[] = {t->fade_in_delay, t->fade_in, t->fade_out_delay, t->fade_out};
  for (int a = 0; a < 4; ++a) {
    for (int c = 0; c < channels; ++c) arrays[a][c] = static_cast<int16_t>(w[1 + a * channels + c]);
  }
}

// The operand count and inline words of the changing rows 3-17.
constexpr RowShape kChanging[] = {{1, 1}, {1, 3}, {1, 1}, {1, 4}, {1, 2}, {3, 0}, {3, 0}, {1, 4},
                               {1, 17}, {1, 5}, {1, 21}, {2, 1}, {2, 0}, {2, 0}, {2, 0}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 3];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftTint* t = tint_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (t == nullptr) return in.next + shape.words;
  switch (sub) {
    case 3: t->pass_mask = w[0]; break;
    case 4:
      set_fades(t->fade_in, 0, kEftTintChannels, w[0]);
      t->hold = static_cast<int32_t>(w[1]);
      set_fades(t->fade_out, 0, kEftTintChannels, w[2]);
      break;
    case 5:
      for (int c = 0; c < 4; ++c) t->colour[c] = w[0];
      break;
    case 6:
      for (int i = 0; i < 4; ++i) t->shape[i] = EftFloat(w + i);
      break;
    case 7: t->flags = (t->flags | w[0]) & ~w[1]; break;
    case 8:
    case 9:
      t->kill_id = static_cast<int16_t>(sub == 8 ? *in.cells[1] : static_cast<uint32_t>(ChrOwnerId(fighter_at(in.cells[1]))));
      t->kill_code = static_cast<int16_t>(*in.cells[2]);
      break;
    case 10: {
      const int first = (t->flags & kEftTintFan) != 0 ? 1 : 0;
      for (int c = 0; c < 4; ++c) t->colour[first + c] = w[c];
      break;
    }
    case 11: set_timing(t, w, 4); break;
    case 12:
      for (int c = 0; c < kEftTintChannels; ++c) t->colour[c] = w[c];
      break;
    case 13: set_timing(t, w, kEftTintChannels); break;
    case 14:
      if (const FighterObject* f = fighter_at(in.cells[1])) {
        t->recorded_action = f->action;
        t->end_at_once = static_cast<uint8_t>(w[0]);
      }
      break;
    case 15: t->hold = EftInt(in.cells[1]); break;
    case 16: set_fades(t->fade_in, 0, kEftTintChannels, *in.cells[1]); break;
    default: set_fades(t->fade_out, 0, kEftTintChannels, *in.cells[1]); break;  // 17
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdTint(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 2 || sub == 20) return create(context, thread, pc, sub, caller);
  if (sub <= 17) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 0");
}
