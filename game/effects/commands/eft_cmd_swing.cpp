// Command 4: the swing sheet made from blocks of the script's data (or a copy with its edge
// count and reference edge replaced), and its fields while it lives: times, shrink, kill code,
// textures by entry or by name, pass mask, holds, flags and a recorded swing.
#include "effects/commands/eft_cmd_objects.h"
#include "effects/system/eft_res_sets.h"
#include "sdk/string.h"

namespace {

constexpr int kBlockWords = 13, kEdgesWord = 4, kReferenceWord = 5;
constexpr int kNameLimit = 63;

EftSwing* swing_at(const uint32_t* cell) { return reinterpret_cast<EftSwing*>(EftAddress(*cell)); }

// 0, 1, 20: owner A, model B, the blocks at w0 and w1 (1 a copy of the first with words 4 and
// 5 from w2 and w3; 20 then times, shrink and repeat from w2-w6).
uint32_t* create(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 2);
  const uint32_t* w = in.next;
  const uint32_t* block = EftCmdDataPtr(context, w, caller);
  const uint32_t* edges = EftCmdDataPtr(context, w + 1, caller);
  uint32_t copy[kBlockWords];
  if (sub == 1) {
    memcpy(copy, block, sizeof copy);
    copy[kEdgesWord] = w[2];
    copy[kReferenceWord] = w[3];
    block = copy;
  }
  EftSwing* s = EftSpawnSwing(fighter_at(in.cells[0]), model_at(in.cells[1]), block, edges);
  if (s != nullptr && sub == 20) {
    s->lead_in = static_cast<int16_t>(w[2]);
    s->life = static_cast<int16_t>(w[3]);
    s->fade_out = static_cast<int32_t>(w[4]);
    s->shrink = EftFloat(w + 5);
    s->repeat = static_cast<int32_t>(w[6]);
  }
  EftCmdSetResults(thread, EftWordOf(s), caller);
  return in.next + (sub == 0 ? 2 : sub == 1 ? 4 : 7);
}

void set_texture(EftSwing* s, const TexDictItem* tex) {
  s->texture = tex != nullptr ? &tex->texture : nullptr;
  s->flags = (s->flags | kEftSwingImage) & ~kEftSwingScreen;
}

// 15: the texture named inline after w0 and w1; the name's words are consumed, and a name of
// more than 63 characters stops the script.
uint32_t* named_texture(void* context, void* thread, uint32_t* pc, int caller) {
  const Instr in = fetch(context, thread, pc, caller, 1);
  const char* name = reinterpret_cast<const char*>(in.next + 2);
  const int length = static_cast<int>(strnlen(name, kNameLimit + 1));
  if (length > kNameLimit) return EftCmdMalformed(context, pc, caller, "texture name longer than 63 characters");
  if (EftSwing* s = swing_at(in.cells[0])) {
    set_texture(s, EftResTexFind(static_cast<int32_t>(in.next[0]), in.next[1], name));
  }
  return in.next + 2 + (length + 4) / 4;
}

// Rows 10-25 (15 and 20 elsewhere).
constexpr RowShape kChanging[] = {{1, 3}, {1, 1}, {1, 1}, {1, 3}, {1, 1}, {0, 0}, {4, 0}, {1, 1},
                               {1, 1}, {1, 1}, {0, 0}, {1, 0}, {1, 0}, {1, 2}, {1, 2}, {4, 0}};

uint32_t* change(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const RowShape shape = kChanging[sub - 10];
  const Instr in = fetch(context, thread, pc, caller, shape.operands);
  EftSwing* s = swing_at(in.cells[0]);
  const uint32_t* w = in.next;
  if (s == nullptr) return in.next + shape.words;
  switch (sub) {
    case 10:
    case 25:
      s->lead_in = static_cast<int16_t>(sub == 10 ? w[0] : *in.cells[1]);
      s->life = static_cast<int16_t>(sub == 10 ? w[1] : *in.cells[2]);
      s->fade_out = static_cast<int32_t>(sub == 10 ? w[2] : *in.cells[3]);
      break;
    case 11: s->shrink = EftFloat(w); break;
    case 12: s->kill_code = static_cast<int32_t>(w[0]); break;
    case 13: set_texture(s, EftResTexEntry(static_cast<int32_t>(w[0]), w[1], static_cast<int32_t>(w[2]))); break;
    case 14: s->repeat = static_cast<int32_t>(w[0]); break;
    case 16:
      if (const char* name = reinterpret_cast<const char*>(EftAddress(*in.cells[3]))) {
        set_texture(s, EftResTexFind(EftInt(in.cells[1]), *in.cells[2], name));
      }
      break;
    case 17: s->pass_mask = w[0]; break;
    case 18: s->hold_frames = static_cast<int32_t>(w[0]); break;
    case 19: s->screen_offset = EftFloat(w); break;
    case 21: s->flags |= kEftObjAskFade; break;
    case 22: s->flags |= kEftObjAskEnd; break;
    case 23: s->flags = (s->flags | w[0]) & ~w[1]; break;
    default: {  // 24
      const uint32_t* timing = EftCmdDataPtr(context, w, caller);
      s->time = 0;
      s->per_edge_timing = static_cast<int16_t>(timing[0]);
      s->recorded_frames = static_cast<int16_t>(timing[1]);
      s->steps_per_frame = static_cast<int16_t>(timing[2]);
      s->recording = reinterpret_cast<const SdkMat4*>(EftCmdDataPtr(context, w + 1, caller));
      break;
    }
  }
  return in.next + shape.words;
}

}  // namespace

extern "C" uint32_t* EftCmdSwingSheet(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 1 || sub == 20) return create(context, thread, pc, sub, caller);
  if (sub == 15) return named_texture(context, thread, pc, caller);
  if (sub >= 10 && sub <= 25) return change(context, thread, pc, sub, caller);
  return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 4");
}
