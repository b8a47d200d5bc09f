#include "render3d/model/mdl_draw.h"

#include "core/spine/game_records.h"
#include "render3d/gmo/gmo_draw.h"
#include "sdk/gum.h"

namespace {

constexpr uint32_t kPlainDrawFlag = 0x100;  // in the game state record's flags word
constexpr uint32_t kFogStateBit = 0x2;

}  // namespace

extern "C" {

void MdlDrawSimple(ModelInstance* model) {
  if ((model->flags & kMdlHidden) != 0 || model->model == nullptr) return;
  if ((GameState.words[0] & kPlainDrawFlag) != 0 && (model->flags & kMdlKeepGmoFlag2) == 0) {
    GmoSetFlags(model->model, kFogStateBit, 0);
  }
  gum_matrix_mode(GUM_MODEL);
  gum_load_identity();
  GmoDraw(model->model);
}

void NullHook3d(ModelInstance*) {}

}
