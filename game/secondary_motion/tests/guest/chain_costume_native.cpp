// The costume scene as TalvokNative shows it: the model read from the disc's scene file,
// 90 frames with the driver on, shown as one frame.
#include "chain_costume_scene.h"
#include "core/platform/platform.h"
#include "guest_test.h"
#include "sdk/io.h"

namespace {

alignas(16) uint8_t model_file[0x40000];

int read_model(void) {
  const SceUID file = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/scene.fpk", SCE_O_RDONLY, 0);
  if (file < 0) return -1;
  const int bytes = sceIoRead(file, model_file, sizeof model_file);
  sceIoClose(file);
  return bytes > 0 && static_cast<uint32_t>(bytes) < sizeof model_file ? bytes : -1;
}

}  // namespace

extern "C" void test_main(void) {
  const int bytes = read_model();
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  chain_costume_graphics();
  if (chain_costume_draw(model_file, static_cast<uint32_t>(bytes), 90, 1) == 0) return;
  SysFrameEnd();
}
