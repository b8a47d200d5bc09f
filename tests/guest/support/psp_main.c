/* The first thread of a test program's PSP build: run the test, then return, which ends
   the thread and so the run. */
#include "guest_test.h"
#include "sdk/start.h"

int module_main(SceSize args, void* argp) {
  (void)args;
  (void)argp;
  test_main();
  return 0;
}
