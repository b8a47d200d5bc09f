// The module's main function and the Main thread that runs all game logic.
#pragma once

#include "sdk/types.h"

extern "C" {

// Starts the "Main" thread with the 8-byte block {argc, argv}, waits for its end and
// returns 0; returns 0 at once when the thread cannot be created.
int GameMain(SceSize argc, void* argv);

// The Main thread's entry; its argument block is GameMain's {argc, argv}.
int MainThread(SceSize args, void* argp);
}
