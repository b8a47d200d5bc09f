#pragma once
#include <span>
#include <vector>

#include "kelprun/guest_memory.h"
#include "talvok/netplay/peer_line.h"
#include "talvok/rollback/netplay_state.h"

// The battle-start exchange of a lobby match: the joiners' picks go to the host, the host's
// set-up image comes back in six chunks, and every copy writes the same image into its game.
namespace talvok {

inline constexpr std::size_t kChunkBytes = 1120;
inline constexpr std::size_t kLastChunkBytes = kSetupImageBytes - (kSetupChunks - 1) * kChunkBytes;  // 1092
inline constexpr std::size_t kPicksPart0Bytes = 9 + 2 * kPlayerEntryBytes;  // 889
inline constexpr std::size_t kPicksPart1Bytes = 13 + kJoinerSetupBytes;     // 781
inline constexpr std::size_t kRoyalePicksBytes = 9 + kPlayerEntryBytes + kPlayerSetupBytes + kSetupBlockBytes;  // 833

// The joiner's own choices, from the state's joiner fields (part 0 the two player entries,
// part 1 the side-flag word and the set-up records and blocks).
std::vector<kelprun::u8> joiner_picks_datagram(const NetplayState& state, int part);
std::vector<kelprun::u8> setup_chunk_datagram(const NetplayState& state, std::size_t index);
std::vector<kelprun::u8> setup_acknowledged_datagram();
std::vector<kelprun::u8> royale_picks_datagram(kelprun::u8 slot, std::span<const kelprun::u8> entry,
                                               std::span<const kelprun::u8> setup);

// The exchange's buffers and flags to their start.
void clear_exchange(NetplayState& state);
// One datagram of the exchange from peer `peer`; what this copy's role does not take is dropped.
void bootstrap_take(NetplayState& state, int peer, std::span<const kelprun::u8> bytes);
// Every queued datagram.
void bootstrap_receive(NetplayState& state, PeerLine& line);

// The set-up image, built and written over this copy's guest memory.
void read_joiner_picks(NetplayState& state, const kelprun::GuestMemory& memory);
void read_royale_picks(const kelprun::GuestMemory& memory, kelprun::u32 slot, std::span<kelprun::u8> entry,
                       std::span<kelprun::u8> setup);
void build_pair_image(NetplayState& state, const kelprun::GuestMemory& memory);
void build_royale_image(NetplayState& state, const kelprun::GuestMemory& memory);
// Characters within the game's table and both modes versus.
bool setup_image_plausible(const NetplayState& state);
// Writes the image into the game (guest pointers stay as this copy has them), forces the
// stage, modes, seed and damage options, clears the battle's netplay state and takes the
// match fingerprint from the image. Answers the seed.
kelprun::u32 apply_setup_image(NetplayState& state, kelprun::GuestMemory& memory);

// The whole exchange for this copy's role; false, with `aborted`, when it failed. Nothing
// happens outside a lobby match.
bool netplay_bootstrap(NetplayState& state, PeerLine& line, kelprun::GuestMemory& memory, kelprun::u32& seed);

}  // namespace talvok
