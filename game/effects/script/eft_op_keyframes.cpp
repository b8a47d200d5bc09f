// Opcode 14's keyframe rows: each selected binding's animation player set up, moved to a
// frame and stepped over its model's .bam animation, and a named animation applied at a frame.
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_keyframe_rows.h"
#include "files/res_cache.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

namespace {

float player_float(const EftBinding* binding, int word) {
  float v;
  memcpy(&v, &binding->player[word], sizeof v);
  return v;
}

void set_player_float(EftBinding* binding, int word, float v) { memcpy(&binding->player[word], &v, sizeof v); }

template <typename Fn>
void each_bound(const EftOp& op, const uint32_t* b, Fn fn) {
  EftEachBinding(op.instance, EftInt(b), [&](EftBinding* binding) {
    if (binding->model != nullptr) fn(binding);
  });
}

// The model posed at `frame`: every animated node's cursors found there, then posed by the
// pose mode (1: node 1's translation swapped) and the pose rebuilt.
void pose_at(ModelInstance* model, float frame, uint32_t pose) {
  BamSeek(model, kBamBothHalves, frame);
  if (pose == 1) BamApplyFrameSwap(model, frame);
  else BamApplyFrame(model, frame);
  MdlUpdatePose(model);
}

// The player's current frame = `frame`, the model posed there (nothing without .bam data).
void move_to(EftBinding* binding, float frame) {
  set_player_float(binding, kEftPlayerFrame, frame);
  if (binding->model->keyframes != nullptr) pose_at(binding->model, frame, binding->player[kEftPlayerPose]);
}

// One frame of the player at `speed` frames a frame (0: one): unless paused, posed at its
// frame and the frame advanced, looped or held at the end (the end flag then set).
void step(EftBinding* binding, float speed) {
  if ((binding->player[kEftPlayerFlags] & kEftPlayerPaused) != 0) return;
  BamTimer timer = {binding->player[kEftPlayerLoop] != 0 ? kBamLoop : 0u,
                    player_float(binding, kEftPlayerStart),
                    player_float(binding, kEftPlayerEnd),
                    player_float(binding, kEftPlayerFrame),
                    speed != 0.0f ? speed : 1.0f,
                    1.0f};
  BamStep(binding->model, &timer, static_cast<int32_t>(binding->player[kEftPlayerPose]));
  set_player_float(binding, kEftPlayerFrame, timer.time);
  if ((timer.flags & kBamFinished) != 0) binding->player[kEftPlayerFlags] |= kEftPlayerEnded;
}

// The player's flags = C, its start and current frame the start word, then its end, loop and
// pose words; the model posed at the start. `w` is the start word; the word after the pose
// word returned.
uint32_t* set_up(const EftOp& op, const uint32_t* b, const uint32_t* c, uint32_t* w) {
  each_bound(op, b, [&](EftBinding* binding) {
    binding->player[kEftPlayerFlags] = *c;
    binding->player[kEftPlayerStart] = w[0];
    binding->player[kEftPlayerEnd] = w[1];
    binding->player[kEftPlayerLoop] = w[2];
    binding->player[kEftPlayerPose] = w[3];
    move_to(binding, player_float(binding, kEftPlayerStart));
  });
  return w + 4;
}

// The resource entry that holds the data at `data`; null when none does.
ResEntry* entry_holding(const void* data) {
  for (uint32_t n = 0; n < ResCount(); ++n) {
    ResEntry* entry = ResNth(n);
    if (entry != nullptr && entry->data == data) return entry;
  }
  return nullptr;
}

}  // namespace

// 24 and 32 (arg 0): every selected player moved to frame C; 31 (arg 1): only those already on it.
uint32_t* EftKeyframeSetFrame(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* next = EftOp2(op, &b, &c);
  const float frame = EftFloat(c);
  each_bound(op, b, [&](EftBinding* binding) {
    if (op.arg == 0 || player_float(binding, kEftPlayerFrame) == frame) move_to(binding, frame);
  });
  return next;
}

uint32_t* EftKeyframeSetUp(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  return set_up(op, b, c, w);
}

// As 25, then the .bam data at the label becomes each selected model's animation: the data
// of a resource entry; data no entry holds binds nothing.
uint32_t* EftKeyframeSetUpAndBind(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  uint32_t* label = set_up(op, b, c, w);
  ResEntry* entry = entry_holding(EftLabel(op.instance, label));
  if (entry != nullptr) each_bound(op, b, [entry](EftBinding* binding) { binding->model->keyframes = entry; });
  return label + 1;
}

// 27: one step at the normal speed; 60: at the speed C.
uint32_t* EftKeyframeStep(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* next = op.arg == 0 ? EftOp1(op, &b) : EftOp2(op, &b, &c);
  const float speed = c != nullptr ? EftFloat(c) : 0.0f;
  each_bound(op, b, [speed](EftBinding* binding) { step(binding, speed); });
  return next;
}

// The .bam resource named by the inline text posed on each selected model at the frame word,
// by the pose mode C; the model's own animation kept. The name is looked up once a model is
// selected.
uint32_t* EftKeyframeApplyNamed(const EftOp& op) {
  uint32_t *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp2(op, &b, &c);
  const auto* name = reinterpret_cast<const char*>(w + 1);
  const float frame = EftFloat(w);
  bool looked = false;
  ResEntry* entry = nullptr;
  each_bound(op, b, [&](EftBinding* binding) {
    if (!looked) entry = find_resource(name, kResBam), looked = true;
    if (entry == nullptr || entry->data == nullptr) return;
    ModelInstance* model = binding->model;
    ResEntry* own = model->keyframes;
    model->keyframes = entry;
    pose_at(model, frame, *c);
    model->keyframes = own;
  });
  return SeqSkipText(w + 1);
}
