/*
 * Plays keyed face animations on a fighter's model. A step resolves the animation, applies the
 * current key to the face node, chooses the eye and mouth pictures for the same time, and then
 * adds to the stored time. ChrFaceAnimAt instead searches for the key that belongs to a given
 * time. Pose keys blend between two poses, while hold and cycle keys take poses and mouth pictures
 * from a mouth sequence. Both routes end in ChrSetFaceNode and ChrSetFaceTextures, the latter
 * remembering the last pictures in the fighter.
 */
#include "battle/face_anim.h"

#include "battle/camera_event.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "files/res_cache.h"
#include "files/tex_dict.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "shared/fighter_object.h"
#include "ui2d/tex_packs.h"

namespace {

constexpr uint32_t kBlinks = 0x1;                              // animation flags
constexpr uint32_t kNoBlink = 0x2000000, kNoLook = 0x4000000;  // +528
constexpr uint32_t kPoseFlags = 0xE04;
constexpr int32_t kEyeMaterialForm = 20, kBlinkOpen = 3, kBlinkShut = 4, kLookNode = 7;
constexpr int32_t kSeqPoseA = 1, kSeqPoseB = 2, kSeqFrames = 3, kSeqMode = 4, kSeqSteps = 5;
// Turns 16-bit angle units into degrees: 16384 becomes 90.
constexpr float kDegreesPerUnit = 360.0f / 65536.0f;
constexpr uint32_t kAnimHeader = 16;  // a ".fan" resource's words before its keys

ModelInstance* model_of(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model)); }

const ResEntry* entry_at(uint32_t address) { return reinterpret_cast<const ResEntry*>(static_cast<uintptr_t>(address)); }

// Null for k outside 0-7, which includes the -1 that MouthSeq::at gives, so callers need only a
// null test.
const FacePose* pose_of(const FighterObject* f, int32_t k) {
  if (k < 0 || k >= kFacePoses) return nullptr;
  const ResEntry* e = entry_at(f->face_poses[k]);
  // A resource too short for a pose counts as missing.
  return e != nullptr && e->size >= sizeof(FacePose) ? static_cast<const FacePose*>(e->data) : nullptr;
}

// A mouth sequence's words and how many there are.
struct MouthSeq {
  const int32_t* words;
  int32_t count;
  int32_t at(int32_t n) const { return n >= 0 && n < count ? words[n] : -1; }
};

bool mouth_seq(const FighterObject* f, int32_t m, MouthSeq& seq) {
  if (m < 0 || m >= kFacePoses) return false;
  const ResEntry* e = entry_at(f->face_mouths[m]);
  if (e == nullptr || e->data == nullptr) return false;
  seq = {static_cast<const int32_t*>(e->data), static_cast<int32_t>(e->size / 4)};
  // Words 1 to 5 must exist, the fifth being the first step's picture: 24 bytes make 6 words and
  // pass, 20 bytes make 5 and fail.
  return seq.count > kSeqSteps;
}

void pose_between(ModelInstance* model, const FacePose& a, const FacePose& b, float x) {
  FacePose p = {};
  VecLerpFromTo(reinterpret_cast<SdkVec3*>(p.position), reinterpret_cast<const SdkVec3*>(a.position),
                reinterpret_cast<const SdkVec3*>(b.position), x);
  VecLerpFromTo(reinterpret_cast<SdkVec3*>(p.second), reinterpret_cast<const SdkVec3*>(a.second),
                reinterpret_cast<const SdkVec3*>(b.second), x);
  ChrSetFaceNode(model, &p);
}

// The first key after i that is not empty; -1 for none.
int32_t next_key(const FaceAnim* anim, const FaceKey* keys, int32_t i) {
  for (int32_t j = i + 1; j < anim->count; ++j) {
    if (keys[j].kind != kFaceKeyEmpty) return j;
  }
  return -1;
}

// Hold and cycle keys move on once the stored time reaches the next key.
void advance_by_time(FighterObject* f, const FaceAnim* anim, const FaceKey* keys) {
  const int32_t j = next_key(anim, keys, f->face_key);
  // Moves one key at most. The key being drawn stays the old one for this call; the next step
  // starts from the new one.
  if (j >= 0 && f->face_time >= static_cast<float>(keys[j].time)) f->face_key = j;
}

void apply_key(FighterObject* f, const FaceAnim* anim, const FaceKey* keys, int32_t i, int32_t t, int32_t advance) {
  // The stored key may lie beyond a shorter or cut animation, and then nothing is applied.
  if (i < 0 || i >= anim->count) return;
  switch (keys[i].kind) {
    case kFaceKeyHold: ChrFaceHold(f, anim, keys, i); return;
    case kFaceKeyCycle: ChrFaceCycle(f, anim, keys, i, t); return;
    case kFaceKeyEmpty: return;
    default: ChrFaceBlend(f, anim, keys, t, i, advance); return;
  }
}

// The animation and its keys; the fighter's started animation only as far as its resource
// reaches (a key count past the resource's end is cut to the whole keys it holds, a resource
// shorter than the header holds none), through the header copy `held`.
bool resolve(const FighterObject* f, const FaceAnim*& anim, const FaceKey*& keys, FaceAnim& held) {
  const auto* started = reinterpret_cast<const FaceAnim*>(static_cast<uintptr_t>(f->face_anim_data));
  if (anim == nullptr) anim = started;
  if (anim == nullptr) return false;
  // Must come before anim is switched to the header copy, whose own keys array is not filled.
  if (keys == nullptr) keys = anim->keys;
  if (anim == started) {
    if (f->face_anim_size < kAnimHeader) return false;
    // Whole keys only: a 72-byte resource has 56 bytes after the header, room for 3 keys of 16, so
    // a count of 10 is cut to 3.
    const uint32_t room = (f->face_anim_size - kAnimHeader) / sizeof(FaceKey);
    held.flags = anim->flags;
    held.count = anim->count > 0 && static_cast<uint32_t>(anim->count) > room ? static_cast<int32_t>(room) : anim->count;
    anim = &held;
  }
  // A true result promises at least one key, which ChrFaceAnimStep relies on when it reads
  // keys[count - 1].
  return anim->count > 0;
}

// The picture's image on material entry k of the model, the entry keeping a reference.
void set_material(ModelInstance* model, int32_t k, ImgTexture* image) {
  GmoTexture* texture = model != nullptr ? GmoTextureEntry(model->model, k) : nullptr;
  if (texture == nullptr || image == nullptr || texture->image == image) return;
  ImgTexture* old = texture->image;
  // The new reference is stored before the old image is released, so the entry never points at an
  // image it has given up.
  texture->image = ImgCopy(image, 0);
  ImgRelease(old);
}

// Null when the slot, its pack or the item is missing; set_material then leaves the entry
// unchanged.
ImgTexture* picture(int32_t slot_id, int32_t n) {
  const TexSlot* slot = TexFindSlot(slot_id, 0);
  const TexDictItem* item = slot != nullptr && slot->pack != nullptr ? TexDictEntry(slot->pack, n) : nullptr;
  return item != nullptr ? item->texture : nullptr;
}

// One face picture (eye or mouth): 0 the default, negative none, positive picture v.
void set_picture(FighterObject* f, int32_t v, int32_t& last, uint32_t default_image, int32_t material, int32_t slot_id) {
  if (v == last) return;
  ModelInstance* model = model_of(f);
  if (v == 0) {
    set_material(model, material, reinterpret_cast<ImgTexture*>(static_cast<uintptr_t>(default_image)));
    last = 0;
  } else if (v < 0) {
    // Negative values are only remembered and the material keeps its image. A later 0 differs from
    // the remembered value and so brings the default back.
    last = v;
  } else {
    set_material(model, material, picture(slot_id, v));
    // The slot is packed above the picture number: slot 150 with picture 2 is stored as 9830402.
    last = slot_id * 65536 + v;
  }
}

float heading(float x, float z) { return static_cast<float>(MathAtan2Angle16(x, z)) * kDegreesPerUnit; }

// Eyes 1 or 2 toward an opponent 30 to 120 degrees to either side of node 7's heading.
int32_t look_eye(const FighterObject* f, int32_t e) {
  const FighterObject* o = reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(f->target));
  if (o == nullptr || model_of(f) == nullptr || model_of(o) == nullptr) return e;
  const float* world = MdlNodeWorldMatrix(model_of(f), kLookNode);
  const float* target = MdlNodePos(model_of(o), kLookNode);
  if (world == nullptr || target == nullptr) return e;
  const float dx = target[0] - world[12], dy = target[1] - world[13], dz = target[2] - world[14];
  // With the two nodes at practically one point there is no direction to measure, so the eye stays
  // as it was.
  if (dx * dx + dy * dy + dz * dz <= 0.0001f * 0.0001f) return e;
  // The raw difference can exceed half a turn and is wrapped to -180 to 180: heading 350 against
  // 10 gives 340, then -20, too little to turn the eyes.
  float delta = heading(dx, dz) - heading(world[4], world[6]);
  while (delta > 180.0f) delta -= 360.0f;
  while (delta < -180.0f) delta += 360.0f;
  if (delta > 30.0f && delta < 120.0f) return 1;
  if (delta < -30.0f && delta > -120.0f) return 2;
  return e;
}

}  // namespace

extern "C" {

int32_t ChrFaceAnimStep(FighterObject* f, const FaceAnim* anim, const FaceKey* keys) {
  FaceAnim held;
  if (!resolve(f, anim, keys, held)) return 0;
  // Fractions are dropped for drawing only: a stored time of 7.9 shows the face at 7 while
  // face_time keeps the fraction.
  const int32_t t = static_cast<int32_t>(f->face_time);
  apply_key(f, anim, keys, f->face_key, t, 1);
  ChrFaceLook(f, t, anim, keys);
  f->face_time += f->face_step;
  // Compared after the time has moved: with a last key at 30 and a step of 1, the call that draws
  // 29 returns 1 and the one that draws 30 returns 0.
  return f->face_time <= static_cast<float>(keys[anim->count - 1].time) ? 1 : 0;
}

void ChrFaceAnimAt(FighterObject* f, int32_t t, const FaceAnim* anim, const FaceKey* keys) {
  FaceAnim held;
  if ((f->state_flags & kFighterRemoved) != 0 || !resolve(f, anim, keys, held)) return;
  // Key 0 is the fallback, even when t lies before its time. Otherwise the last non-empty key at
  // or before t in list order wins.
  int32_t i = 0;
  for (int32_t j = 1; j < anim->count; ++j) {
    if (keys[j].time <= t && keys[j].kind != kFaceKeyEmpty) i = j;
  }
  apply_key(f, anim, keys, i, t, 0);
  ChrFaceLook(f, t, anim, keys);
}

void ChrFaceBlend(FighterObject* f, const FaceAnim* anim, const FaceKey* keys, int32_t t, int32_t i, int32_t advance) {
  const FaceKey& key = keys[i];
  const FacePose* a = pose_of(f, key.kind);
  if (a == nullptr) return;
  const int32_t j = next_key(anim, keys, i);
  // With no later key to blend toward, the last pose is simply held.
  if (j < 0) {
    ChrSetFaceNode(model_of(f), a);
    return;
  }
  static const FacePose kZeroPose = {};
  // Cycle and hold keys carry no pose number in their kind, so the blend before them runs toward
  // an all-zero pose.
  const FacePose* b = keys[j].kind == kFaceKeyCycle || keys[j].kind == kFaceKeyHold ? &kZeroPose : pose_of(f, keys[j].kind);
  if (b == nullptr) return;
  // Two keys at one time: the next one is reached at once.
  const int32_t span = keys[j].time - key.time;
  // Between keys at 10 and 20, time 15 gives 0.5.
  float x = span > 0 ? static_cast<float>(t - key.time) / static_cast<float>(span) : 1.0f;
  // Only a stepping caller moves the stored key. An overshoot such as 1.3 is cut to 1, so the pose
  // lands exactly on the next key's.
  if (advance != 0 && x >= 1.0f) {
    f->face_key = j;
    x = 1.0f;
  }
  pose_between(model_of(f), *a, *b, x);
}

void ChrFaceHold(FighterObject* f, const FaceAnim* anim, const FaceKey* keys, int32_t i) {
  MouthSeq seq;
  if (!mouth_seq(f, keys[i].mouth, seq)) return;
  // Eye -1 leaves the eye material alone, since ChrFaceLook picks the eye afterwards.
  ChrSetFaceTextures(f, -1, seq.at(kSeqSteps));
  if (const FacePose* a = pose_of(f, seq.at(kSeqPoseA))) ChrSetFaceNode(model_of(f), a);
  advance_by_time(f, anim, keys);
}

void ChrFaceCycle(FighterObject* f, const FaceAnim* anim, const FaceKey* keys, int32_t i, int32_t t) {
  MouthSeq seq;
  if (!mouth_seq(f, keys[i].mouth, seq)) return;
  const int32_t d = t - keys[i].time, e = seq.at(kSeqFrames), c = seq.at(kSeqMode);
  // u runs up to the top step and back (modes 2, 3); mode 4 goes to step 3 once, then swings
  // between steps 1 and 3. A sequence without frames per step stays at step 0.
  int32_t u = 0;
  float x = 0.0f;
  // A triangle wave for d1 from 1 up: with period 5 it gives 1 to 5, then 4 down to 0, then 1
  // again.
  const auto swing = [](int32_t d1, int32_t period) {
    const int32_t k = (d1 - 1) / period, r = (d1 - 1) % period;
    return k % 2 == 0 ? r + 1 : period - 1 - r;
  };
  if (d > 0 && e > 0) {
    if (c == 2 || c == 3) {
      // The top value keeps u / e below c: mode 2 with 3 frames per step has p = 5, so u covers
      // 0-5 and steps 0-1.
      const int32_t p = c * e - 1;
      if (p > 0) {
        u = swing(d, p);
        x = static_cast<float>(u) / static_cast<float>(p);
      }
    } else if (c == 4) {
      // With 2 frames per step p is 7 and q is 5: u equals d up to 7 and afterwards stays within
      // 2-7, which keeps the step at 1-3.
      const int32_t p = 4 * e - 1, q = 3 * e - 1;
      u = d <= p ? d : e + swing(d, q);
      x = static_cast<float>(u) / static_cast<float>(p);
    }
  }
  const int32_t s = e > 0 ? u / e : 0;
  // Step pictures start at word 5. A step past the end of the resource reads -1, and the mouth
  // then keeps its picture.
  const int32_t mouth = seq.at(kSeqSteps + s);
  if (mouth >= 0) ChrSetFaceTextures(f, -1, mouth);
  const FacePose* a = pose_of(f, seq.at(kSeqPoseA));
  const FacePose* b = pose_of(f, seq.at(kSeqPoseB));
  if (a != nullptr && b != nullptr) pose_between(model_of(f), *a, *b, x);
  advance_by_time(f, anim, keys);
}

void ChrFaceLook(FighterObject* f, int32_t t, const FaceAnim* anim, const FaceKey* keys) {
  int32_t e = -1, m = -1;
  // Stops at the first key later than t, so keys must be in rising time order. A key with -1
  // leaves the eye or mouth of earlier keys in force.
  for (int32_t j = 0; j < anim->count && keys[j].time <= t; ++j) {
    if (keys[j].eye >= 0) e = keys[j].eye;
    // Hold and cycle keys have already set the mouth from their sequence; -1 keeps the call below
    // from replacing it.
    if (keys[j].mouth >= 0) m = keys[j].kind == kFaceKeyCycle || keys[j].kind == kFaceKeyHold ? -1 : keys[j].mouth;
  }
  const bool idle_window = f->face_anim != 0 || (t != 3 && t < 30);
  if ((f->state_flags & kNoBlink) == 0 && (anim->flags & kBlinks) != 0 && f->blink_counter >= f->blink_period &&
      e != 4 && e != 5 && idle_window) {
    // Frames since the blink fell due: 0-1 show picture 3, 2-3 picture 4, 4-5 picture 3 again, and
    // from 6 on the key's own eye returns. With a period of 120, counter 122 gives picture 4.
    const int32_t c = f->blink_counter - f->blink_period;
    if (c <= 1 || c == 4 || c == 5) e = kBlinkOpen;
    if (c == 2 || c == 3) e = kBlinkShut;
  }
  // Only the default eye may turn toward the opponent, so a blink or an eye chosen by a key takes
  // precedence.
  if ((f->state_flags & kNoLook) == 0 && !BtlCameraEventRunning() && e == 0 && f->action != 128 && f->action != 129)
    e = look_eye(f, e);
  ChrSetFaceTextures(f, e, m);
}

void ChrSetFaceTextures(FighterObject* f, int32_t eye, int32_t mouth) {
  ModelInstance* model = model_of(f);
  // Here `mouth` is a material entry, not a picture: eye 23 with mouth 5 puts picture 3 on entry
  // 5. The remembered eye and mouth are not touched.
  if (eye >= kEyeMaterialForm) {
    set_material(model, mouth, picture(kFaceEyeSlots + f->slot, eye - kEyeMaterialForm));
    return;
  }
  const int32_t eye_material = model != nullptr ? model->eye_texture : -1;
  const int32_t mouth_material = model != nullptr ? model->mouth_texture : -1;
  set_picture(f, eye, f->face_eye, f->face_eye_image, eye_material, kFaceEyeSlots + f->slot);
  set_picture(f, mouth, f->face_mouth, f->face_mouth_image, mouth_material, kFaceMouthSlots + f->slot);
}

void ChrSetFaceNode(ModelInstance* model, const FacePose* pose) {
  uint8_t* state = model != nullptr && pose != nullptr ? MdlFindNodeState(model, kFaceNode) : nullptr;
  if (state == nullptr) return;
  auto* words = reinterpret_cast<float*>(state);
  *reinterpret_cast<uint32_t*>(state) |= kPoseFlags;
  // Words 8-10 take the second vector and 16-18 the position; words 11 and 19 are their fourth
  // components.
  for (int32_t k = 0; k < 3; ++k) {
    words[8 + k] = pose->second[k];
    words[16 + k] = pose->position[k];
  }
  words[11] = words[19] = 1.0f;
}

}  // extern "C"
