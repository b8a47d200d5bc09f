/* The display call that the texture binding links in (the screen picture), for the Linux build
   of the 2D benchmark's program, which never binds it: there is no frame buffer. */
#include "sdk/system.h"

int sceDisplayGetFrameBuf(void** address, int* width, int* format, int sync) {
  (void)sync;
  *address = 0;
  *width = 0;
  *format = 0;
  return -1;
}
