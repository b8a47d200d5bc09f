// Group 28 on the booted kernel with the sound manager started and its boot banks loaded: a
// driver script from a pack on the disc loads a bank into slot 2, plays one of its entries
// and closes the slot (sounds/sounds_driver.sq). After each frame the slot and the sound it
// played last (the frames are the task ring's steps, without waiting for the display); then the
// driver's results, and the sound library stopped.
#include "core/base/task.h"
#include "gamedata/gd_tables.h"
#include "guest_test.h"
#include "script_boot.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sound/sound_manager.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvsys.h"

namespace {

constexpr uint32_t kFrameLimit = 10;
constexpr uint32_t kResults = 3, kDoneVar = 30;
constexpr int kSlot = 2;

void put(int32_t value) { result_put(static_cast<uint32_t>(value)); }

void start_up() {
  ScriptBootStart();
  GdTablesInit();
  SndInit(1, -1, -1, 1);
  SndBootLoad();
}

// The slot's resource, whether it holds data, its last sound, and that sound's resource and
// wave while it is in use (-1 and -1 when not).
void note_slot() {
  put(GameSound.slot_resource[kSlot]);
  put(GameSound.slot_data[kSlot] != nullptr ? 1 : 0);
  const int32_t sound = GameSound.slot_last_sound[kSlot];
  put(sound);
  const ZqvSndSlot* s = sound >= 0 ? zqvSndInUse(sound) : nullptr;
  put(s != nullptr ? s->resource : -1);
  put(s != nullptr ? s->index : -1);
}

}  // namespace

void test_main(void) {
  start_up();
  put(GameSound.library_running);
  result_put(SeqStartPlain("sounds/driver", 3, 0) != nullptr);
  uint32_t frames = 0;
  do {
    TaskRunAll();
    if (SeqSysVars[kDoneVar] == 0) note_slot();
  } while (++frames < kFrameLimit && SeqSysVars[kDoneVar] == 0);
  result_put(SeqSysVars[kDoneVar] != 0);
  for (uint32_t i = 0; i < kResults; ++i) put(SeqSysVars[i]);
  zqvSysTerm();  // the library's threads end with it
}
