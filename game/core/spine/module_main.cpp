// The executable's own object: the SDK's start code calls module_main, which is the game's
// main function; the rest of the game comes from its libraries.
#include "core/spine/game_main.h"
#include "sdk/start.h"

extern "C" int module_main(SceSize argc, void* argv) { return GameMain(argc, argv); }
