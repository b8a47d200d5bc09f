#pragma once
#include "kelprun/hle.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

// The game-data install utility's four calls on the pattern of the other utilities: one
// utility at a time, status 1 (starting) -> 2 (visible) after the open delay, the update
// writes the result at +0x1C and quits (3), the shutdown -> 4 -> 0. Nothing is copied: the
// result is -1 unless the hooks give another.
namespace talvok {

inline constexpr kelprun::u32 kGamedataInstallRequestBytes = 1424;
inline constexpr kelprun::u32 kGamedataInstallResult = 0x1C;
inline constexpr kelprun::u32 kGamedataInstallNotOffered = 0xFFFFFFFFu;

kelprun::u32 start_gamedata_install(kelprun::Runtime& runtime, kelprun::u32 request);
void gamedata_install_get_status(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void gamedata_install_update(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void gamedata_install_shutdown_start(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

}  // namespace talvok
