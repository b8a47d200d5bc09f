#pragma once
#include <string>
#include <string_view>

#include "kelprun/allegrex_context.h"
#include "talvok/gpu/ge_state.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

// A fresh GeState and the seven sceGe_user handlers.
void install_ge(kelprun::Runtime& runtime);

enum class GeWalkResult : u32 { stalled = 0, callback_raised = 1, completed = 2, error = 3 };

struct GeWalkOptions {
  u64 command_limit = 16777216;  // commands per walk before the list counts as endless
  // Words are read from a host span of the list's memory region; off, each word is a checked
  // read (the same results, slower).
  bool host_span = true;
};

// Runs the queue until it is empty, a list stalls, a callback is raised or a list fails.
// from_handler: called inside a host handler (the callback then resumes the caller after
// its call), not from a callback's continuation.
void run_ge_lists(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, bool from_handler,
                  const GeWalkOptions& options = {});
GeWalkResult walk_ge_list(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx,
                          bool from_handler, u32 id, const GeWalkOptions& options = {});
// Records "GE list <id> at <pc>: <message>" as the run's stop reason.
GeWalkResult ge_list_error(kelprun::Runtime& runtime, u32 id, std::string_view message);
// Queues the list's callback as a guest interrupt; its continuation runs the queue on.
void raise_handler(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, bool from_handler,
                   u32 id, u32 function, u32 argument, u32 end_address, bool finish);

std::string ge_stats_text();
void ge_stats();

}  // namespace talvok
