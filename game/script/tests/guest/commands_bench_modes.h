#pragma once
// The command benchmark program's modes: the host writes one into commands_bench_mode before
// a run; qemu-mipsel runs the first.
enum CommandsBenchMode : unsigned {
  kCommandsBenchCounted,  // the counted loop of integer, float and vector commands
  kCommandsBenchMenus,    // frames of menu-like programs
};
// Commands the counted loop runs (11 a round, 100000 rounds), and the menus' figures.
#define COMMANDS_BENCH_COMMANDS (11u * 100000u)
#define COMMANDS_BENCH_PROGRAMS 100u
#define COMMANDS_BENCH_FRAMES 60u
