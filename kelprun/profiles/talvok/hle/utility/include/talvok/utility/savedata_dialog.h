#pragma once
#include <string_view>

#include "kelprun/types.h"
#include "talvok/utility/utility_state.h"

namespace kelprun {
class Runtime;
struct AllegrexContext;
}

namespace talvok {

inline constexpr u32 kSavedataModeAutoload = 0;
inline constexpr u32 kSavedataModeAutosave = 1;
inline constexpr u32 kSavedataModeLoad = 2;
inline constexpr u32 kSavedataModeSave = 3;
// The list modes show no list: LISTSAVE writes to the list's first name, LISTLOAD loads the
// first listed save that has its data file, LISTDELETE is answered 1 (nothing deleted).
inline constexpr u32 kSavedataModeListLoad = 4;
inline constexpr u32 kSavedataModeListSave = 5;
inline constexpr u32 kSavedataModeListDelete = 6;
inline constexpr u32 kSavedataModeDeleteAll = 7;  // answered 1: nothing is deleted unasked
inline constexpr u32 kSavedataModeSizes = 8;      // answered 0: the room is read through sceIoDevctl
inline constexpr u32 kSavedataDeleteDeclined = 1;

// "AUTOLOAD" ... "GETSIZE" for modes 0 to 22, "UNKNOWN" above.
const char* savedata_mode_name(u32 mode);

// A name that contains "/" or "\", or is exactly "." or "..". An empty name passes.
bool bad_path_name(std::string_view name);

// sceUtilitySavedataInitStart: checks and remembers the request; 0 or a result code.
u32 start_savedata(kelprun::Runtime& runtime, u32 request);
// One update of the running dialog at `speed`: the work of its mode; 0 or a result code.
u32 sceUtilitySavedataUpdate(kelprun::Runtime& runtime, u32 speed);
// A load into the remembered request; false when the run stopped inside it.
bool savedata_load_step(kelprun::Runtime& runtime);

// The handlers of status, update (with its 300 µs wait) and shutdown.
void savedata_get_status(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void savedata_update(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
void savedata_shutdown_start(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

// Closes the savedata dialog because the other kind started (status none, event cancelled).
void close_savedata_for_other_kind();

}  // namespace talvok
