/* A wait on a stalled list cannot end: the run stops in sceGeListSync. */
#include "guest_test.h"
#include "sdk/ge.h"
#include "sdk/ge_list.h"

static uint32_t list[4];

void test_main(void) {
  GeListWriter w;
  ge_list_begin(&w, list, 4);
  ge_list_finish_and_end(&w, 0);
  const int id = sceGeListEnQueue(list, list, -1, 0);
  result_put(id);
  result_put(sceGeListSync(id, GE_SYNC_WAIT));
  result_put(0xBAD);
}
