// The hook the resource cache calls after a plain load into the main heap: it does nothing.
#include "effects/commands/eft_commands.h"

extern "C" void EftLoadHook(const char*) {}
