// The 2D programs' scene: two instances of a 2D program (drawn_instances.sq) each lay out a
// doubled picture and a flat quad on the scene layers and a strip in front, from the
// variables and registers they were given. Made by the driver script through groups 55 and
// 56, or by the same calls made directly; the scene lists are drawn at once (the driver's
// 56/0, or a direct Draw2dFlush) and not by the frame, whose own passes draw the back and
// front lists only.
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "script/tests/guest/assembled_scripts.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "ui2d/draw2d.h"
#include "ui2d/ui2d_script.h"
#include "ui2d_scene_common.h"
#include "ui2d_scenes.h"

SEQ_SCRIPT(drawn_instances);
SEQ_LABEL(drawn_instances, holder);
SEQ_LABEL(drawn_instances, entries);

namespace {

constexpr uint32_t kSlotId = 7;
constexpr int32_t kSlot = 1, kTaskList = 20;

alignas(16) uint8_t program[1024];

struct Fed {
  int32_t vars[3];
  uint32_t colour;
  float y[2];
};
constexpr Fed kFed[] = {{{100, 96, 80}, 0xFF2020C0, {70.0f, 150.0f}}, {{330, 350, 400}, 0xFF20C020, {120.0f, 200.0f}}};

// The calls the driver's group-55 commands make, made directly under the holder's task.
void start_directly() {
  void* task = SeqStartPlainSub(program, seq_drawn_instances_at_holder, kTaskList, 0);
  Ui2dScriptSetScript(kSlot, task);
  Ui2dScriptSetEntries(kSlot, reinterpret_cast<const uint32_t*>(program + seq_drawn_instances_at_entries));
  const float point[3] = {0.0f, 0.0f, 0.0f};
  const float scale[3] = {100.0f, 100.0f, 100.0f};
  for (int32_t list = 0; list < 2; ++list) {
    Ui2dScriptInstance* instance = Ui2dScriptCreateAt(kSlot, list, 0, point, scale);
    const Fed& fed = kFed[list];
    for (int32_t n = 0; n < 3; ++n) Ui2dScriptSetVar(instance, n, static_cast<uint32_t>(fed.vars[n]));
    Ui2dScriptSetRegInt(instance, 2, static_cast<int32_t>(fed.colour));
    Ui2dScriptSetRegFloat(instance, 3, fed.y[0]);
    Ui2dScriptSetRegFloat(instance, 4, fed.y[1]);
  }
}

uint32_t scene_commands() {
  uint32_t n = 0;
  for (uint32_t i = 0; i < GameDraw2d.layer_count; ++i) n += GameDraw2d.scene[i].count;
  return n;
}

}  // namespace

void Ui2dDrawnInstancesScene(uint8_t* pack, uint32_t size, uint32_t by_calls) {
  Scene2dMathTables();
  Scene2dWorld();
  SeqVmInit();
  result_put(static_cast<uint32_t>(Ui2dScenePicture(pack, size, kSlotId)));
  SEQ_COPY(drawn_instances, program);
  if (by_calls != 0) {
    start_directly();
  } else {
    SeqStartPlainSub(program, 0, kTaskList, 0);
  }
  TaskRunAll();  // the driver starts the instances; the manager's first step runs none
  Draw2dReset();
  SysFrameBegin();
  Draw2dFlushBack();
  TaskRunAll();  // the instances queue their parts; the driver draws the scene lists
  if (by_calls != 0) Draw2dFlush();
  result_put(scene_commands());
  Draw2dFlushFront();
  SysFrameFlush();
  gu_sync();
  Draw2dReset();
  result_put(scene_commands());
  Draw2dTerm();
}
