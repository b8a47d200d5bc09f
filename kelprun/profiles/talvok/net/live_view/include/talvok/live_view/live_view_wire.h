#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kelprun/types.h"
#include "talvok/lobby_wire/spectate_datagram.h"
#include "talvok/replay/replay_links.h"

// The TNS1 datagrams' ticks as the replay keeps them, and the texts of the live rows.
namespace talvok {

static_assert(SLOT_INPUT_BYTES == 4 + kSlotExtraBytes, "an encoded slot is the replay's button word and bytes");
static_assert(SPECTATE_SLOTS == kReplaySlots, "an encoded tick holds every replay slot");

// Appends the tick; the flags byte holds the slot bits and bit 7 only.
void encode_tick(std::string& out, const SpectateTick& tick);
// The bytes used, 0 when fewer remain than the flags byte asks for.
std::size_t decode_tick(const kelprun::u8* bytes, std::size_t length, SpectateTick& out);

// The pieces between separators: a trailing separator gives a last empty piece, an empty text
// none.
std::vector<std::string> split_fields(std::string_view text, char separator);
// 16 lower-case hexadecimal digits with leading zeros.
std::string hex16(kelprun::u64 value);

}  // namespace talvok
