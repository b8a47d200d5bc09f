/* Entry of the module's first thread; kept out of the archive and placed first in the code. */
#include "sdk/start.h"

__attribute__((section(".text.start"))) int _start(SceSize args, void* argp) {
  sdk_run_constructors();
  return module_main(args, argp);
}
