/* The font library module the game carries on its disc: the host serves its calls by name,
   so its own code only starts and returns. */
#include "sdk/start.h"

int module_main(SceSize argc, void* argv) {
  (void)argc;
  (void)argv;
  return 0;
}
