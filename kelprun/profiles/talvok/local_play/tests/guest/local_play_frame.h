/* The frame end of the local-play programs' host: the booted test's own host function, or
   TalvokNative's frame end at a framebuffer change. */
#ifndef LOCAL_PLAY_FRAME_H
#define LOCAL_PLAY_FRAME_H

void local_play_frame_end(void);

#endif
