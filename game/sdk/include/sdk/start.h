/* Start-up of a guest module. The first thread enters `_start` with a0 = length and
   a1 = address of its argument block; `_start` runs the static constructors, then the
   module's main function, and returns its result, which ends the thread. */
#ifndef SDK_START_H
#define SDK_START_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* The module's main function; the build binds it to the module's own (see MAIN). */
int module_main(SceSize args, void* argp);
/* Runs the constructors of .init_array in link order. */
void sdk_run_constructors(void);

SDK_EXTERN_C_END

#endif
