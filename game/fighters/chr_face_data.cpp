#include "fighters/chr_face_data.h"

#include "files/res_cache.h"
#include "render3d/image/img_texture.h"

namespace {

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

}  // namespace

extern "C" {

void ChrFaceDataFree(FighterObject* fighter) {
  release_table(fighter->face_anims);
  release_table(fighter->face_poses);
  release_table(fighter->face_mouths);
  release_image(fighter->face_eye_image);
  release_image(fighter->face_mouth_image);
}

}  // extern "C"
