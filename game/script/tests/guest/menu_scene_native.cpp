// The golden frames' menu as TalvokNative shows it: the pack read from the disc, then the menu
// made by commands after 0, 10 and 30 frames (menu_scene.h), each shown as one frame. A disc
// that also holds "data/fault.seq" has that script run next, with bindings current and
// nothing in them, for a frame: the fault cases, each of which stops the game.
#include "core/platform/platform.h"
#include "guest_test.h"
#include "menu_scene.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "tests/guest/scene_2d_start.h"

namespace {

alignas(16) uint8_t pack[0x40000];
alignas(16) uint8_t fault_program[0x1000];
constexpr uint32_t kShown[] = {0, 10, 30};

void run_fault(uint32_t bytes) {
  static SeqBindings bindings;
  static SeqContext context;
  Scene2dWorld();
  SeqVmInit();
  SeqInit(&context, fault_program, nullptr, 0, nullptr);
  SeqCurBindings = &bindings;
  SeqRunFrame(&context, 0);
  result_put(bytes);  // not reached when the script stops the game
}

}  // namespace

extern "C" void test_main(void) {
  const int bytes = Scene2dReadDiscPack(pack, sizeof pack);
  result_put(static_cast<uint32_t>(bytes));
  if (bytes < 0) return;
  Scene2dGraphics();
  for (const uint32_t frames : kShown) {
    ScriptMenuScene(pack, static_cast<uint32_t>(bytes), frames, 0);
    SysFrameEnd();
  }
  const int fault = Scene2dReadDiscFile("disc0:/PSP_GAME/USRDIR/data/fault.seq", fault_program, sizeof fault_program);
  if (fault > 0) run_fault(static_cast<uint32_t>(fault));
}
