/* Display lists on the booted kernel: a call and a jump, a signal callback that peeks, moves
   the stall and enqueues a second list from inside the interrupt, the thread's stall update
   that lets the list finish with its finish callback, and the syncs. Each step logs a tag and
   what it saw. */
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

static uint32_t list[64];
static uint32_t sub[8];
static uint32_t second[8];
static uint32_t* second_stall;

static void on_signal(int data, void* argument, const void* after_end) {
  result_put(0x5100);
  result_put((unsigned)data);
  result_put((unsigned)argument);
  result_put(ge_address(after_end));
  result_put(sceGeListSync(0, GE_SYNC_PEEK));
  result_put(sceGeListUpdateStallAddr(0, second_stall));
  result_put(sceGeListSync(0, GE_SYNC_PEEK));
  const int id = sceGeListEnQueue(second, 0, -1, 0);
  result_put(id);
  result_put(sceGeListSync(id, GE_SYNC_PEEK));
}

static void on_finish(int data, void* argument, const void* after_end) {
  result_put(0xF100);
  result_put((unsigned)data);
  result_put((unsigned)argument);
  result_put(ge_address(after_end));
  result_put(sceGeListSync(1, GE_SYNC_PEEK));
}

void test_main(void) {
  static const GeCallbackData callbacks = {on_signal, (void*)0x5A, on_finish, (void*)0xF0};
  result_put(ge_address(sceGeEdramGetAddr()));
  const int slot = sceGeSetCallback(&callbacks);
  result_put(slot);

  GeListWriter w;
  ge_list_begin(&w, sub, 8);
  ge_list_address(&w, GE_CMD_VERTEX_ADDRESS, 0x08400000);
  ge_list_return(&w);
  ge_list_begin(&w, second, 8);
  ge_list_address(&w, GE_CMD_INDEX_ADDRESS, 0x08500000);
  ge_list_finish_and_end(&w, 0x22);

  ge_list_begin(&w, list, 64);
  ge_list_call(&w, ge_address(sub));
  uint32_t* skip = ge_list_jump(&w, 0);
  ge_list_finish_and_end(&w, 0xDEAD); /* jumped over */
  ge_list_retarget(skip, ge_address(w.next));
  ge_list_signal(&w, GE_SIGNAL_CALLBACK, 0x77);
  result_put(ge_address(ge_list_end(&w)));
  uint32_t* first_stall = ge_list_command(&w, GE_CMD_NOP, 0);
  second_stall = ge_list_command(&w, GE_CMD_NOP, 0);
  result_put(ge_address(ge_list_finish_and_end(&w, 0x99)));
  result_put((unsigned)w.overflow);

  const int id = sceGeListEnQueue(list, first_stall, slot, 0);
  result_put(0x1000);
  result_put(id);
  result_put(sceGeListSync(id, GE_SYNC_PEEK));
  result_put(sceGeDrawSync(GE_SYNC_PEEK));
  result_put(sceGeListUpdateStallAddr(id, 0));
  result_put(0x2000);
  result_put(sceGeListSync(id, GE_SYNC_PEEK));
  result_put(sceGeListSync(1, GE_SYNC_PEEK));
  result_put(sceGeDrawSync(GE_SYNC_WAIT));
  result_put(sceGeListSync(id, GE_SYNC_PEEK));
}
