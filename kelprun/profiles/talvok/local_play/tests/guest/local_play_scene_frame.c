/* TalvokNative's frame end runs at every framebuffer change; nothing is drawn. */
#include "local_play_frame.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);

void local_play_frame_end(void) { sceDisplaySetFrameBuf((void*)0x04000000, 512, 3, 1); }
