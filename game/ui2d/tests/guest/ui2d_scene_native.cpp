// The 2D golden scenes as TalvokNative shows them: the pack read from the disc, then the layout,
// shapes, cases, boxes and texts scenes (ui2d_scenes.h), each shown as one frame, and the
// placement scene, which shows its first frame itself and its second as the last.
#include "core/platform/platform.h"
#include "guest_test.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d_scenes.h"

namespace {

alignas(16) uint8_t pack[0x40000];

}  // namespace

extern "C" void test_main(void) {
  const int bytes = Scene2dReadDiscPack(pack, sizeof pack);
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  Scene2dGraphics();
  Ui2dLayoutScene(pack, static_cast<uint32_t>(bytes));
  SysFrameEnd();
  Ui2dShapesScene(pack, static_cast<uint32_t>(bytes));
  SysFrameEnd();
  Ui2dCasesScene(pack, static_cast<uint32_t>(bytes));
  SysFrameEnd();
  Ui2dBoxesScene(pack, static_cast<uint32_t>(bytes));
  SysFrameEnd();
  Ui2dTextsScene(pack, static_cast<uint32_t>(bytes));
  SysFrameEnd();
  Ui2dPlacementScene(pack, static_cast<uint32_t>(bytes));
  SysFrameEnd();
}
