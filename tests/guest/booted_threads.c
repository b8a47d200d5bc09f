/* Threads on the booted kernel: the first thread starts a worker with an argument block,
   waits for its end and records what each side saw, in the order it happened. */
#include "guest_test.h"
#include "sdk/thread.h"

static int worker(SceSize args, void* argp) {
  const unsigned* block = (const unsigned*)argp;
  result_put(0x200);
  result_put(args);
  result_put(block[0]);
  result_put(block[1]);
  return 0x1234;
}

void test_main(void) {
  const unsigned block[2] = {0xCAFE0001u, 0xCAFE0002u};
  const SceUID thread = sceKernelCreateThread("worker", worker, 0x30, 0x4000, 0, 0);
  result_put(thread > 0);
  result_put(0x100);
  result_put(sceKernelStartThread(thread, sizeof block, (void*)block));
  result_put(sceKernelWaitThreadEnd(thread, 0));
  result_put(0x300);
}
