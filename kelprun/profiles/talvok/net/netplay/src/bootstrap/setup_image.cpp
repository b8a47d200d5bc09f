/*
 * Moves the battle setup between game memory and the byte image that the copies share. A joiner
 * reads its picks out of memory; the host reads its whole game into the image and lays the
 * joiners' entries, records and blocks over their slots. Each copy, the host included, then writes
 * the same image back with apply_setup_image, which also forces the seed and damage options and
 * derives the match fingerprint. Guest pointers are left out of the table copies, because they
 * hold only within one copy's memory. The offsets used for packing and unpacking must stay in
 * step.
 */
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "kelprun/checksums.h"
#include "talvok/determinism/determinism.h"
#include "talvok/netplay/bootstrap.h"

namespace talvok {
namespace {

using kelprun::GuestMemory;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kPlayerEntries = 0x08A4037C;
constexpr u32 kBattleState = 0x08A41448;
constexpr std::size_t kBattleStateBytes = 4908;
constexpr u32 kSideFlags = kBattleState + 4;
constexpr u32 kBattleMode = kBattleState + 12;
constexpr std::size_t kSetupRecords = 3168;  // in the battle state
constexpr std::size_t kSetupBlocks = 4680;
constexpr u32 kStageWord = 0x08A40A5C;
constexpr u32 kModeWord = 0x08A40A60;
constexpr u32 kSeedWord = 0x08BB5D88;
constexpr u32 kBattleSetupFirst = 0x08A44338;
constexpr u32 kBattleSetupLast = 0x08A447EC;
constexpr u32 kFallbackSeed = 0x13579BDF;
constexpr u32 kVersus = 6;
constexpr u32 kLastCharacter = 96;
// Bits 3 and 8 of the side flags, the ones a pair's joiner decides.
constexpr u32 kJoinerSideBits = 0x108;

constexpr std::size_t kTableBytes = 4 * kPlayerEntryBytes;
constexpr std::size_t kImageBattle = kTableBytes;
constexpr std::size_t kImageStage = kImageBattle + kBattleStateBytes;  // 6668
constexpr std::size_t kImageMode = kImageStage + 4;
constexpr std::size_t kImageBattleMode = kImageStage + 8;
constexpr std::size_t kImageSeed = kImageStage + 12;
constexpr std::size_t kImageDamage = kImageStage + 16;
constexpr std::size_t kImageFactor = kImageStage + 20;
constexpr std::size_t kEntryCharacter = 8;
constexpr std::size_t kEntryCpu = 340;
// Ties the offsets to the shared image size: 6668 + 20 + 4 = 6692 bytes. A field added at the end
// without a new size stops the build.
static_assert(kImageFactor + 4 == kSetupImageBytes);

using Image = std::array<u8, kSetupImageBytes>;

// memcpy reads at any alignment and in the machine's own byte order; the image travels as these
// raw bytes.
u32 word(const u8* at) {
  u32 value;
  std::memcpy(&value, at, 4);
  return value;
}
void put(u8* at, u32 value) { std::memcpy(at, &value, 4); }
u8* entry(Image& image, std::size_t n) { return image.data() + n * kPlayerEntryBytes; }
u8* record(Image& image, std::size_t n) { return image.data() + kImageBattle + kSetupRecords + n * kPlayerSetupBytes; }
u8* block(Image& image, std::size_t n) { return image.data() + kImageBattle + kSetupBlocks + n * kSetupBlockBytes; }
bool guest_pointer(u32 value) { return value >= 0x08800000 && value <= 0x09FFFFFF; }

u32 player_setup(u32 slot) { return kBattleState + static_cast<u32>(kSetupRecords + kPlayerSetupBytes * slot); }
u32 setup_block(u32 slot) { return kBattleState + static_cast<u32>(kSetupBlocks + kSetupBlockBytes * slot); }

// Fills the whole image, so the joiners' parts have to be laid over it afterwards. The three mode
// words become 6 whatever the game holds, as setup_image_plausible demands on the other side.
void read_game(Image& image, const GuestMemory& memory) {
  memory.copy_out(kPlayerEntries, std::span(image).first(kTableBytes));
  memory.copy_out(kBattleState, std::span(image).subspan(kImageBattle, kBattleStateBytes));
  put(image.data() + kBattleMode - kBattleState + kImageBattle, kVersus);
  put(image.data() + kImageStage, memory.load32(kStageWord));
  put(image.data() + kImageMode, kVersus);
  put(image.data() + kImageBattleMode, kVersus);
  const u32 seed = memory.load32(kSeedWord);
  // A zero seed is replaced before sending, so every copy takes the same non-zero one from the
  // image.
  put(image.data() + kImageSeed, seed == 0 ? kFallbackSeed : seed);
  put(image.data() + kImageDamage, memory.load32(kDamageSettingWord));
  put(image.data() + kImageFactor, memory.load32(kDamageFactorWord));
}

// Word by word: a word that is a guest pointer here or in the image stays as it is.
void write_plain_words(GuestMemory& memory, u32 address, const u8* from, std::size_t bytes) {
  // A host's pointer means nothing here, and a pointer of this copy's must survive. So 0x08A41448
  // in the image is skipped, while 96 is written unless it would replace a pointer. `bytes` must
  // be a multiple of 4, as the 1760 and 4908 passed here are.
  for (std::size_t at = 0; at < bytes; at += 4) {
    const u32 theirs = word(from + at);
    const u32 guest = address + static_cast<u32>(at);
    if (!guest_pointer(theirs) && !guest_pointer(memory.load32(guest))) memory.store32(guest, theirs);
  }
}

}  // namespace

// The joiner's slots are 1 and 3. The set-up is packed as record 1, record 3, block 1, block 3,
// and build_pair_image unpacks it in that order.
void read_joiner_picks(NetplayState& state, const GuestMemory& memory) {
  const auto picks = std::span(state.joiner_picks);
  memory.copy_out(kPlayerEntries + kPlayerEntryBytes, picks.first(kPlayerEntryBytes));
  memory.copy_out(kPlayerEntries + 3 * kPlayerEntryBytes, picks.last(kPlayerEntryBytes));
  state.joiner_side_flags = memory.load32(kSideFlags);
  const auto setup = std::span(state.joiner_setup);
  memory.copy_out(player_setup(1), setup.first(kPlayerSetupBytes));
  memory.copy_out(player_setup(3), setup.subspan(kPlayerSetupBytes, kPlayerSetupBytes));
  memory.copy_out(setup_block(1), setup.subspan(2 * kPlayerSetupBytes, kSetupBlockBytes));
  memory.copy_out(setup_block(3), setup.last(kSetupBlockBytes));
}

// `setup` takes the record first and the block right behind it; build_royale_image splits it at
// kPlayerSetupBytes.
void read_royale_picks(const GuestMemory& memory, u32 slot, std::span<u8> entry, std::span<u8> setup) {
  memory.copy_out(kPlayerEntries + static_cast<u32>(kPlayerEntryBytes * slot), entry.first(kPlayerEntryBytes));
  memory.copy_out(player_setup(slot), setup.first(kPlayerSetupBytes));
  memory.copy_out(setup_block(slot), setup.subspan(kPlayerSetupBytes, kSetupBlockBytes));
}

void build_pair_image(NetplayState& state, const GuestMemory& memory) {
  Image& image = state.setup_image;
  read_game(image, memory);
  std::memcpy(entry(image, 1), state.joiner_picks.data(), kPlayerEntryBytes);
  std::memcpy(entry(image, 3), state.joiner_picks.data() + kPlayerEntryBytes, kPlayerEntryBytes);
  for (std::size_t n = 0; n < 4; ++n) {
    // Slots 0 and 1 always count as played; 2 and 3 only with a non-zero character word. The
    // joiner's entries must already be in place, since this changes them too.
    const bool human = n < 2 || word(entry(image, n) + kEntryCharacter) != 0;
    if (human) put(entry(image, n) + kEntryCpu, 0);
  }
  u8* side = image.data() + kImageBattle + 4;
  // The joiner's two bits replace the host's, the rest stays the host's, and the two lowest bits
  // are always set. Host 0x101 and joiner 0x008 give 0x001, then 0x009, then 0x00B.
  put(side, (word(side) & ~kJoinerSideBits) | (state.joiner_side_flags & kJoinerSideBits) | 3);
  const u8* setup = state.joiner_setup.data();
  std::memcpy(record(image, 1), setup, kPlayerSetupBytes);
  std::memcpy(record(image, 3), setup + kPlayerSetupBytes, kPlayerSetupBytes);
  std::memcpy(block(image, 1), setup + 2 * kPlayerSetupBytes, kSetupBlockBytes);
  std::memcpy(block(image, 3), setup + 2 * kPlayerSetupBytes + kSetupBlockBytes, kSetupBlockBytes);
}

void build_royale_image(NetplayState& state, const GuestMemory& memory) {
  Image& image = state.setup_image;
  read_game(image, memory);
  for (int k = 0; k < state.peer_count; ++k) {
    const PeerLink& link = state.peers[static_cast<std::size_t>(k)];
    // Peer 0 plays slot 1 and peer 2 slot 3; slot 0 keeps what read_game took from the host.
    const std::size_t slot = static_cast<std::size_t>(k) + 1;
    std::memcpy(entry(image, slot), link.picks.data(), kPlayerEntryBytes);
    std::memcpy(record(image, slot), link.picks_setup.data(), kPlayerSetupBytes);
    std::memcpy(block(image, slot), link.picks_setup.data() + kPlayerSetupBytes, kSetupBlockBytes);
  }
  // Runs after the copying, or a joiner's entry would bring its own value back.
  for (std::size_t n = 0; n < 4; ++n) put(entry(image, n) + kEntryCpu, 0);
}

// A joiner asks this before any of the image reaches game memory. Character 96 passes and 97
// fails, and all three copies of the mode must be 6.
bool setup_image_plausible(const NetplayState& state) {
  const u8* image = state.setup_image.data();
  for (std::size_t n = 0; n < 4; ++n) {
    if (word(image + n * kPlayerEntryBytes + kEntryCharacter) > kLastCharacter) return false;
  }
  return word(image + kImageMode) == kVersus && word(image + kImageBattleMode) == kVersus &&
         word(image + kImageBattle + (kBattleMode - kBattleState)) == kVersus;
}

u32 apply_setup_image(NetplayState& state, GuestMemory& memory) {
  const u8* image = state.setup_image.data();
  write_plain_words(memory, kPlayerEntries, image, kTableBytes);
  write_plain_words(memory, kBattleState, image + kImageBattle, kBattleStateBytes);
  const u32 stage = word(image + kImageStage);
  memory.store32(kStageWord, stage);
  memory.store32(kModeWord, word(image + kImageMode));
  // Stored directly, because the table copy above skips a word that looks like a pointer on either
  // side.
  memory.store32(kBattleMode, word(image + kImageBattleMode));
  // Both ends are included: 0x4B4 / 4 + 1 = 302 words. Zeroing them gives the copies the same
  // start whatever each one's menus left there, with pointers kept.
  for (u32 at = kBattleSetupFirst; at <= kBattleSetupLast; at += 4) {
    if (!guest_pointer(memory.load32(at))) memory.store32(at, 0);
  }
  const u32 seed = word(image + kImageSeed);
  memory.store32(kSeedWord, seed);
  const u32 damage = word(image + kImageDamage);
  // A setting outside 1 to 4 is not forced, and this copy's own damage options stay.
  if (damage >= 1 && damage <= 4) {
    // This copy's own options are kept once, before the first forcing of the match.
    if (!state.options_saved) {
      state.saved_options = {memory.load32(kDamageSettingWord), memory.load32(kDamageFactorWord)};
      state.options_saved = true;
    }
    memory.store32(kDamageSettingWord, damage);
    memory.store32(kDamageFactorWord, word(image + kImageFactor));
  }
  clear_for_battle(state);
  // Hashes the image, not game memory, where skipped pointers may differ between copies. Copies
  // with the same image and the same lobby fingerprint get the same value.
  state.fingerprint = kelprun::state_hash(image, kSetupImageBytes) ^ state.lobby_fingerprint;
  reset_sixty_hz_rescaling();
  char line[160];
  std::snprintf(line, sizeof line, "[netplay] bootstrap complete: stage %u, seed %x, fingerprint %" PRIx64, stage, seed,
                state.fingerprint);
  *state.log << line << "\n";
  return seed;
}

}  // namespace talvok
