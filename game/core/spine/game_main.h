// The module's main function, the Main thread's start-up and state loop, and the main loop
// with its frame.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Starts the "Main" thread with the 8-byte block {argc, argv}, waits for its end and
// returns 0; returns 0 at once when the thread cannot be created.
int GameMain(SceSize argc, void* argv);

// The Main thread's entry: start-up, then the state loop until MainState is 11.
int MainThread(SceSize args, void* argp);

// The start-up steps of the Main thread, in their order.
void GameStartUp(void);
// Runs the state of MainState until it is 11; a state with no action stops the module.
void GameStateLoop(void);
// One run of the main loop: set-up, frames while MainLoopWord is not negative, tear-down.
int GameMainLoop(int unused);
// One frame of the main loop.
void GameMainFrame(void);

void GameClearWork(void);
void GamePowerTick(void);
void GameWaitPowerIdle(void);
void GameClearLoopFlag(void);
void GameFrameHook(void);
void GameNullHook(int unused);

SDK_EXTERN_C_END
