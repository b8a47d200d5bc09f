#pragma once
#include <chrono>

// The native path's command sets: the current one and three spare ones that keep running
// submissions nobody waits for, and the frame cost log's flag.
namespace talvok {

// Makes the current set free to record: a running one is exchanged for a free (or the oldest)
// spare set, waiting for that one only when all three are busy.
void next_command_slot();
// Waits for the current set and every busy spare one.
void wait_submissions();
// TALVOK_FRAME_COST_LOG set and not empty, read once.
bool frame_cost_log_on();
// "[cost] frame N text: ms" when the log is on and the time since start passes the threshold.
void log_frame_cost(const char* text, std::chrono::steady_clock::time_point start, double threshold_ms);
void reset_frame_cost_log_for_tests();

}  // namespace talvok
