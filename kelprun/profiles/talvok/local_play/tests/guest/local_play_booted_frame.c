/* The booted test's host function runs local play's frame work. */
#include "local_play_frame.h"

void host_frame(void);

void local_play_frame_end(void) { host_frame(); }
