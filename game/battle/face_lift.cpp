/*
 * Moves the height of the face node to a target over a number of frames. ChrSetModelLift stores
 * the request, and each tick applies one share of it.
 */
#include "battle/face_lift.h"

#include "battle/face_anim.h"
#include "render3d/model/model_instance.h"

namespace {

constexpr uint32_t kNoLift = 0x1;       // +552
constexpr uint32_t kLiftFlags = 0x5;    // node state flags
// Byte offsets: 68 is word 17, the position's y that ChrSetFaceNode also writes.
constexpr int32_t kHeight = 68, kSecondW = 44, kPositionW = 76;

float& node_float(uint8_t* state, int32_t offset) { return *reinterpret_cast<float*>(state + offset); }

}  // namespace

extern "C" {

int32_t ChrSetModelLift(FighterObject* f, int32_t target, int32_t frames) {
  if ((f->status[kFighterStatus552] & kNoLift) != 0) return 1;
  f->lift_armed = 1;
  f->lift_height = static_cast<float>(target);
  f->lift_frames = frames;
  return 1;
}

int32_t ChrModelLiftTick(FighterObject* f) {
  if (f->lift_armed != 1 || f->lift_frames <= 0) return 1;
  auto* model = reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model));
  uint8_t* state = model != nullptr ? MdlFindNodeState(model, kFaceNode) : nullptr;
  if (state == nullptr) {
    f->lift_frames = 0;
    f->lift_armed = 0;
    return 1;
  }
  // Worked out afresh from the current height, so outside changes are absorbed: 0 to 10 in 4
  // frames moves 2.5 each, and the last frame covers whatever remains.
  f->lift_step = (f->lift_height - node_float(state, kHeight)) / static_cast<float>(f->lift_frames);
  --f->lift_frames;
  *reinterpret_cast<uint32_t*>(state) |= kLiftFlags;
  node_float(state, kHeight) += f->lift_step;
  node_float(state, kSecondW) = node_float(state, kPositionW) = 1.0f;
  return 1;
}

}  // extern "C"
