// The sound-effect bank table: each bank's header, body and effect files from the resource
// cache, registered with the SDK sound player, and registered again after a movie.
#include "sdk/sndp.h"
#include "sdk/string.h"
#include "sound/sound_player.h"

SndSeBank SndSeBanks[kSndSeBanks];

namespace {

constexpr uint32_t kBodyType = kResPassOn | kResPbd;
constexpr uint32_t kHeaderType = kResPassOn | kResPhd;
constexpr uint32_t kEffectType = kResPassOn | kResPef;
constexpr uint32_t kEffectTag = 0x46455050;  // "PPEF"
constexpr uint32_t kEffectParameterBytes = 32;
constexpr uint32_t kEffectVersion = 0x10000;
constexpr int kReloadedBanks[] = {0, 1};

uint32_t word_at(const uint8_t* block, int offset) {
  uint32_t value;
  memcpy(&value, block + offset, sizeof value);
  return value;
}

// Copies the effect file's block and releases the file: false when it is shorter than the
// block, so that no byte past its end is read.
bool take_effect_block(SndSeBank& bank, ResEntry* effect) {
  const bool whole = effect->data != nullptr && effect->size >= kSndEffectBlockBytes;
  if (whole) memcpy(bank.effect, effect->data, kSndEffectBlockBytes);
  ResRelease(effect);
  return whole;
}

bool effect_block_good(const uint8_t* block) {
  return word_at(block, 0) == kEffectTag && word_at(block, 4) == kEffectParameterBytes &&
         word_at(block, 8) == kEffectVersion;
}

int register_again(SndSeBank& bank) {
  const int id = sceSndpRegisterBank(bank.area, bank.header->data, bank.body->data);
  if (id < 0) return 0;
  bank.player_bank = id;
  return 1;
}

}  // namespace

extern "C" {

int SndLoadSeBank(int n, int kind) {
  if (GameSndPlayer.sound_on == 0 || n < 0 || n >= kSndSeBanks) return 0;
  SndSeBank& bank = SndSeBanks[n];
  if ((bank.flags & kSndBankLoaded) != 0) return register_again(bank);
  memset(&bank, 0, sizeof bank);
  const uint32_t keep = kind == kSndBankKindKept ? static_cast<uint32_t>(kResKeep) : 0u;
  ResEntry* body = find_resource("", kBodyType | keep);
  ResEntry* header = find_resource("", kHeaderType | keep);
  ResEntry* effect = find_resource("", kEffectType | keep);
  if (body == nullptr || header == nullptr || effect == nullptr) return 0;
  const int id = sceSndpRegisterBank(bank.area, header->data, body->data);
  if (id < 0) return 0;
  const uint32_t total = header->size + body->size + effect->size;
  if (!take_effect_block(bank, effect) || !effect_block_good(bank.effect) ||
      sceSndpSetEffect(bank.effect + 12) < 0) {
    sceSndpUnregisterBank(id);
    memset(&bank, 0, sizeof bank);
    return 0;
  }
  bank.player_bank = id;
  bank.flags |= static_cast<uint32_t>(kind) | kSndBankLoaded;
  bank.total_size = total;
  bank.header = header;
  bank.body = body;
  bank.number = n;
  return 1;
}

int SndUnloadSeBank(int n) {
  if (GameSndPlayer.sound_on == 0 || n < 0 || n >= kSndSeBanks) return 0;
  SndSeBank& bank = SndSeBanks[n];
  if ((bank.flags & kSndBankLoaded) == 0 || (bank.flags & kSndBankKept) != 0) return 0;
  sceSndpUnregisterBank(bank.player_bank);
  ResRelease(bank.header);
  ResRelease(bank.body);
  memset(&bank, 0, sizeof bank);
  return 0;
}

void SndReloadSeBanks(void) {
  for (int n : kReloadedBanks) SndLoadSeBank(n, kSndBankKindKept);
}

}  // extern "C"
