// Command 11: the chain band made from a block and a node list of the script's data (1 first
// writes its root node into the block), and its fields read and written by operation.
#include "effects/commands/eft_cmd_objects.h"

namespace {

constexpr float kHundredth = 0.01f;
constexpr int32_t kLastRunningState = 238;
constexpr int kRootNodeWord = 4;

enum Operation : uint32_t { kRead = 0, kStore = 1, kAdd = 2, kMultiply = 3 };

EftChainBand* band_at(const uint32_t* cell) { return reinterpret_cast<EftChainBand*>(EftAddress(*cell)); }

// 0: owner A, model B; 1: node C into the block's root-node word first. The block at w0, the
// node list at w1.
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, sub == 1 ? 3 : 2);
  uint32_t* block = EftCmdDataPtr(context, in.next, caller);
  if (sub == 1) block[kRootNodeWord] = *in.cells[2];
  EftChainBand* c = EftSpawnChainBand(fighter_at(in.cells[0]), model_at(in.cells[1]), block,
                                      EftCmdDataPtr(context, in.next + 1, caller));
  EftCmdSetResults(thread, EftWordOf(c), caller);
  return in.next + 2;
}

template <typename T>
T operated(T field, T value, uint32_t operation) {
  return operation == kStore ? value : operation == kAdd ? field + value : field * value;
}

// Integer fields 0 life, 1 split point, 2 and 3 the taper's points; a new value the band cannot
// take is refused.
void integer_field(EftChainBand* c, void* thread, uint32_t field, int32_t value, uint32_t operation, int caller) {
  int32_t* const fields[] = {&c->life, &c->split, &c->taper_first, &c->taper_last};
  if (field > 3 || operation > kMultiply) return;
  int32_t* at = fields[field];
  if (operation == kRead) {
    EftCmdSetResults(thread, static_cast<uint32_t>(*at), caller);
    return;
  }
  int32_t v = operated(*at, value, operation);
  const int32_t last = c->total - 1;
  if (field >= 2 && v < 0) v = last;
  const bool refused = field == 0   ? c->state > kLastRunningState
                       : field == 1 ? (c->flags & kEftChainTextured) == 0 || v < 1 || v >= last
                                    : v == 0 || v > last;
  if (!refused) *at = v;
}

// Float fields 0 half-width (the value in hundredths), 1 and 2 the taper's factors.
void float_field(EftChainBand* c, void* thread, uint32_t field, float value, uint32_t operation, int caller) {
  float* const fields[] = {&c->half_width, &c->taper_factor_1, &c->taper_factor_2};
  if (field > 2 || operation > kMultiply) return;
  float* at = fields[field];
  if (operation == kRead) {
    EftCmdSetResults(thread, __builtin_bit_cast(uint32_t, *at), caller);
    return;
  }
  *at = operated(*at, field == 0 ? value * kHundredth : value, operation);
}

// The changing rows 2-5.
constexpr RowShape kChanging[] = {{1, 0}, {3, 0}, {2, 2}, {2, 2}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 2];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftChainBand* c = band_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (c == nullptr) return in.next + shape.words;
  switch (sub) {
    case 2: c->flags |= kEftChainAskFade; break;
    case 3: c->flags = (c->flags | *in.cells[1]) & ~*in.cells[2]; break;
    case 4: integer_field(c, thread, w[0], EftInt(in.cells[1]), w[1], caller); break;
    default: float_field(c, thread, w[0], EftFloat(in.cells[1]), w[1], caller); break;  // 5
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdChainBand(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 1) return create(context, thread, pc, sub, caller);
  if (sub <= 5) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 11");
}
