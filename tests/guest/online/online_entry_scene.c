/* The title menu's online versus as the game's menu scripts ask for it: "LNO" written into the
   mailbox, then frame after frame (each ending at a framebuffer change, where the host's frame
   end runs) while it stays, at most ONLINE_ENTRY_MAX_FRAMES; the answer the host left ends it. */
#include "guest_test.h"
#include "talvok_guest_addresses.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);
int sceKernelDelayThread(unsigned microseconds);

#define MAILBOX (*(volatile unsigned*)TALVOK_GUEST_TITLE_MAILBOX)
#define ONLINE_VERSUS 0x004F4E4Cu /* "LNO" */
#define ONLINE_ENTRY_MAX_FRAMES 3600u
#define FRAME_US 16667u

void test_main(void) {
  MAILBOX = ONLINE_VERSUS;
  unsigned frames = 0;
  while (MAILBOX == ONLINE_VERSUS && frames < ONLINE_ENTRY_MAX_FRAMES) {
    sceDisplaySetFrameBuf((void*)0x04000000, 512, 3, 1);
    sceKernelDelayThread(FRAME_US);
    ++frames;
  }
  result_put(MAILBOX);
  result_put(frames);
}
