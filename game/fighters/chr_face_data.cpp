/*
 * Loads, starts and releases the face resources that a fighter holds as addresses in 32-bit words,
 * and steps its blink counter. The three tables are filled from index 0 without gaps, and both
 * loading and releasing stop at the first empty slot, so they rely on that packing. A load begins
 * with a release, so the tables and image words must already be zero or valid at the first load.
 * Starting an animation only borrows the data pointer of a table entry, which is why a release
 * clears that pointer too.
 */
#include "fighters/chr_face_data.h"

#include "battle/battle_state.h"
#include "battle/face_lift.h"
#include "core/base/game_rand.h"
#include "files/res_cache.h"
#include "gamedata/gd_paths.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"

namespace {

constexpr int32_t kPackageCategory = 1, kFaceKind = 20, kNetworkMode = 7, kNetworkBlink = 120;
constexpr int32_t kBlinkLeast = 60, kBlinkMost = 180, kBlinkFrames = 6;
constexpr uint32_t kAnimations = 0x1000, kPoses = 0x2000, kMouths = 0x4000;

template <int N>
void release_table(uint32_t (&table)[N]) {
  for (uint32_t& entry : table) {
    if (entry == 0) return;
    ResRelease(reinterpret_cast<ResEntry*>(entry));
    entry = 0;
  }
}

void release_image(uint32_t& image) {
  if (image != 0) ImgRelease(reinterpret_cast<ImgTexture*>(image));
  image = 0;
}

int32_t blink_period() {
  // Mode 7 takes the fixed 120 and draws nothing from the random generator; other modes draw
  // between 60 and 180.
  return GameBattle.game_mode == kNetworkMode ? kNetworkBlink : game_rand_range(kBlinkLeast, kBlinkMost);
}

// The fighter's own copy of the model's texture entry n, 0 when there is none.
uint32_t image_copy(const GmoModel* gmo, int32_t n) {
  const GmoTexture* entry = gmo != nullptr ? GmoTextureEntry(gmo, n) : nullptr;
  if (entry == nullptr || entry->image == nullptr) return 0;
  return reinterpret_cast<uint32_t>(ImgCopy(entry->image, 1));
}

template <int N>
void load_table(const FighterObject* f, uint32_t (&table)[N], uint32_t type) {
  char path[kGdPathMax + 1];
  for (int32_t n = 0; n < N; ++n) {
    build_resource_path(path, kPackageCategory, f->character, kFaceKind, n, 0, nullptr);
    ResEntry* entry = find_resource(path, type);
    // Stopping here keeps the table packed: with 0 to 2 found and 3 missing, slot 4 stays 0 even
    // if resource 4 exists.
    if (entry == nullptr) return;
    table[n] = reinterpret_cast<uint32_t>(entry);
  }
}

}  // namespace

extern "C" {

void ChrFaceDataLoad(FighterObject* f) {
  // A second load would overwrite what the first holds: release it first.
  ChrFaceDataFree(f);
  f->face_anim = f->face_eye = f->face_mouth = f->blink_counter = 0;
  f->blink_period = blink_period();
  const auto* model = reinterpret_cast<const ModelInstance*>(f->model);
  if (model != nullptr) {
    // Without a model both image words keep the 0 that the release left.
    f->face_eye_image = image_copy(model->model, model->eye_texture);
    f->face_mouth_image = image_copy(model->model, model->mouth_texture);
  }
  f->lift_height = f->lift_step = 0.0f;
  f->lift_frames = 0;
  f->lift_armed = 0;
  f->face_word_464 = f->face_word_472 = 0;
  load_table(f, f->face_anims, kAnimations);
  load_table(f, f->face_poses, kPoses);
  load_table(f, f->face_mouths, kMouths);
}

void ChrFaceDataFree(FighterObject* f) {
  // The started animation's data goes with its resource.
  f->face_anim_data = f->face_anim_size = 0;
  release_table(f->face_anims);
  release_table(f->face_poses);
  release_table(f->face_mouths);
  release_image(f->face_eye_image);
  release_image(f->face_mouth_image);
}

void ChrFaceAnimStart(FighterObject* f, int32_t n) {
  if (n < 0) return;
  f->face_anim = n;
  f->face_time = 0.0f;
  f->face_key = 0;
  f->face_step = 2.0f * f->time_step;
  f->face_action = f->action;
  // A number of 64 or more, or an empty slot, has still set the animation number, time and step
  // above; only the data and size depend on the entry.
  if (n < 64 && f->face_anims[n] != 0) {
    // The size goes with the data: the key count in the file is not trusted past it.
    const auto* entry = reinterpret_cast<const ResEntry*>(f->face_anims[n]);
    f->face_anim_data = reinterpret_cast<uint32_t>(entry->data);
    f->face_anim_size = entry->size;
  }
}

void ChrBlinkTick(FighterObject* f) {
  f->blink_counter += 2;
  // The counter moves by 2 a call, so a period of 120 ends at 126, on the 63rd call.
  if (f->blink_counter >= f->blink_period + kBlinkFrames) {
    f->blink_counter = 0;
    f->blink_period = blink_period();
  }
  ChrModelLiftTick(f);
}

int32_t ChrFaceQuery(const FighterObject*) { return 0; }

}  // extern "C"
