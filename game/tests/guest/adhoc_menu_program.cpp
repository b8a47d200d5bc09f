// One of two booted copies of the game whose wireless menus, a script of group 135, walk the ad
// hoc order with each other on the loopback air: station 0 hosts the room, station 1 joins it
// (the input's first byte is the station). Each frame runs the script, moves the streams'
// events, lets owed callbacks in and sleeps a frame's time.
// Recorded: whether the script ended within its frames, the frames it ran, then its global
// words.
#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/adhoc_control.h"
#include "network/adhoc_state_store.h"
#include "network/ptp_transport.h"
#include "script/seq_vm.h"
#include "script/tests/guest/assembled_scripts.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

alignas(64) uint8_t area[0x40000];
constexpr uint32_t kFrameSleep = 16000;
// A copy alone in a group runs its clock freely (as in the trio's run): the script's waits
// may span such a lead.
constexpr int32_t kMostFrames = 1000000;

SEQ_SCRIPT(adhoc_menu_pair);
alignas(16) uint8_t program[2048];
SeqContext context;

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
void put(int32_t value) { result_put(static_cast<uint32_t>(value)); }

void frame() {
  AdhocPoll();
  AdhocCtlGetState();
  sceKernelDelayThread(kFrameSleep);
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t station = 0;
  guest_input_read(&station, 1);
  HeapInit(&MainHeap, area, sizeof area);
  TaskInit();
  GameBattle.game_mode = kGameModeWireless;
  AdhocPtpReset();
  // As the wireless menu leaves it before the start.
  AdhocSetModeWord(station == 0 ? kAdhocModeHost : kAdhocModeClient);
  memcpy(program, seq_adhoc_menu_pair, seq_adhoc_menu_pair_size);
  SeqVmInit();
  SeqInit(&context, program, nullptr, 0, nullptr);
  context.records[1].r[2] = address_of(&GameAdhocControl.mode_word);
  context.records[1].r[3] = address_of(&GameStateStore.semaphore);
  int32_t frames = 0;
  while (frames < kMostFrames && SeqRunFrame(&context, 0) != 0) {
    frame();
    frames += 1;
  }
  put(frames < kMostFrames);
  put(frames);
  for (uint32_t i = 0; i < context.global_words; ++i) result_put(context.globals[i]);
  SeqFree(&context, 0);
}
