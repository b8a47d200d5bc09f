#pragma once
#include <optional>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

// The words of the title menu and the versus select screens that local multiplayer and the
// battle-royale colours read and write: the title menu's mailbox, the current screen's task
// and work record, the loaded screen scripts and the battle words.
namespace talvok {

inline constexpr kelprun::u32 kSelectScreenTask = 352;
inline constexpr kelprun::u32 kTitleMenuTask = 512;
inline constexpr kelprun::u32 kSelectRecordBytes = 1408;
inline constexpr kelprun::u32 kTitleRecordBytes = 2048;
inline constexpr kelprun::u32 kVersusMode = 6;

// The mailbox word; nothing when it is not in memory.
std::optional<kelprun::u32> title_mailbox(const kelprun::GuestMemory& memory);
void write_title_mailbox(kelprun::GuestMemory& memory, kelprun::u32 value);

// Whether the screen pointer word lies in memory.
bool screen_pointer_readable(const kelprun::GuestMemory& memory);
// The work record of the current screen's task when the task's type is `type` and the record
// of `bytes` lies in memory; nothing otherwise.
std::optional<kelprun::u32> screen_work_record(const kelprun::GuestMemory& memory, kelprun::u32 type,
                                               kelprun::u32 bytes);

// The title menu record's selection code (+448).
kelprun::u32 title_selection_code(const kelprun::GuestMemory& memory, kelprun::u32 record);
void set_title_selection_code(kelprun::GuestMemory& memory, kelprun::u32 record, kelprun::u32 code);

// The select record's words, as the game leaves them (they may read negative): the picking
// slot (+456), the picking slot of a battle royale (+804) and the current row (+384).
kelprun::i32 select_picking_slot(const kelprun::GuestMemory& memory, kelprun::u32 record);
kelprun::i32 royale_picking_slot(const kelprun::GuestMemory& memory, kelprun::u32 record);
kelprun::i32 select_row(const kelprun::GuestMemory& memory, kelprun::u32 record);
// Puts the slot into both current-slot words (+384 and +380).
void set_select_slot(kelprun::GuestMemory& memory, kelprun::u32 record, kelprun::i32 slot);

// The loaded screen scripts, by their six signature words.
bool stage_select_script_loaded(const kelprun::GuestMemory& memory);
bool team_screen_script_loaded(const kelprun::GuestMemory& memory);
// Where a script position lies.
bool in_stage_select_script(kelprun::u32 position);
bool in_stage_script_region(kelprun::u32 position);
bool in_scripts_before_stage(kelprun::u32 position);
bool in_team_screen_script(kelprun::u32 position);

// The battle words: the mode (0 where it cannot be read), a battle royale (the first word
// negative), the tag-pair bits (0 where they cannot be read).
kelprun::u32 battle_mode(const kelprun::GuestMemory& memory);
bool battle_royale(const kelprun::GuestMemory& memory);
kelprun::u32 tag_pair_bits(const kelprun::GuestMemory& memory);

// The royale team screen's colour count of rows 0-2, and row 3's character id (the word's high
// half); nothing where the word cannot be read.
std::optional<kelprun::u32> royale_row_word(const kelprun::GuestMemory& memory, kelprun::u32 row);

}  // namespace talvok
