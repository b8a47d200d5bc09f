#include "sdk/start.h"

typedef void (*Constructor)(void);

/* Bounds placed around .init_array by the linker script. */
extern const Constructor __init_array_start[];
extern const Constructor __init_array_end[];

void sdk_run_constructors(void) {
  for (const Constructor* it = __init_array_start; it != __init_array_end; ++it) (*it)();
}
