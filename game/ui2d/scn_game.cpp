// The game record: creation with the actor and item blocks, score and chain bonuses, the
// round reset, the script word and the counter.
#include "core/base/heap.h"
#include "sdk/string.h"
#include "sound/snd_pending_ids.h"
#include "ui2d/scn_scene.h"

ScnScene GameScn;

namespace {

// The bonus doubles with each link of the chain: 100 << 0 is 100 points, 100 << 3 is 800.
constexpr int32_t kChainBase = 100;
constexpr int32_t kCounterLast = 100;
constexpr int32_t kSoundChain = 5390;
constexpr int32_t kSoundChainSecond = 1;

void* zeroed(uint32_t bytes) {
  void* block = HeapAlloc(&MainHeap, bytes);
  if (block != nullptr) memset(block, 0, bytes);
  return block;
}

}  // namespace

extern "C" {

// Creation is all or nothing: GameScn receives the blocks only when all three allocations
// succeeded. A second call returns the existing game with its contents untouched.
ScnGame* ScnGameCreate(void) {
  if (GameScn.game != nullptr) return GameScn.game;
  auto* game = static_cast<ScnGame*>(zeroed(sizeof(ScnGame)));
  auto* actors = static_cast<ScnActor*>(zeroed(sizeof(ScnActor) * kScnActors));
  auto* items = static_cast<ScnItem*>(zeroed(sizeof(ScnItem) * kScnItems));
  if (game == nullptr || actors == nullptr || items == nullptr) {
    HeapFree(&MainHeap, game);
    HeapFree(&MainHeap, actors);
    HeapFree(&MainHeap, items);
    return nullptr;
  }
  GameScn.game = game;
  GameScn.actors = actors;
  GameScn.items = items;
  GameScn.next_actor = 0;
  GameScn.next_item = 0;
  return game;
}

void ScnGameDestroy(void) {
  HeapFree(&MainHeap, GameScn.game);
  HeapFree(&MainHeap, GameScn.items);
  HeapFree(&MainHeap, GameScn.player);
  HeapFree(&MainHeap, GameScn.actors);
  // Clearing the whole record leaves no stale pointers, so ScnIsItem rejects old items and
  // ScnGameCreate can allocate again. The counter restarts too.
  memset(&GameScn, 0, sizeof GameScn);
}

void ScnAddScore(int32_t points) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  // The sum is made in 64 bits so that a large addition cannot overflow before it is limited to
  // 0..kScnMaxScore.
  const int64_t score = static_cast<int64_t>(game->score) + points;
  const int64_t most = kScnMaxScore;
  game->score = static_cast<int32_t>(score < 0 ? 0 : (score > most ? most : score));
}

void ScnChainBonus(const SdkVec3*) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  int32_t chain = game->chain;
  // The chain is brought into range before it is used as a shift count.
  if (chain < 0 || chain > kScnMaxChain) chain = chain < 0 ? 0 : kScnMaxChain;
  const int32_t points = kChainBase << chain;
  ScnAddScore(points);
  SndQueueId(kSndQueueKindId, kSoundChain);
  SndQueueId(kSndQueueKindId, kSoundChainSecond);
  game->chain = chain + 1 > kScnMaxChain ? kScnMaxChain : chain + 1;
  // The slots form a ring. An index outside it falls back to slot 0, which protects both the flag
  // shift and the array write below.
  const int32_t slot = game->chain_slot >= 0 && game->chain_slot < kScnChainSlots ? game->chain_slot : 0;
  game->flags |= kScnGameChainSlot0 << slot;
  game->recent_points[slot] = points;
  game->chain_slot = (slot + 1) % kScnChainSlots;
}

void ScnRoundReset(void) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  // Only the round's own flags are dropped; the score is not touched here.
  game->flags &= ~kScnGameRoundFlags;
  game->round_word = 0;
  game->kills = 0;
  game->chain = 0;
  game->chain_slot = 0;
  if (GameScn.player != nullptr) {
    for (int w = 0; w < kScnWeapons; ++w) game->weapon_levels[w] = GameScn.player->weapon_levels[w];
  }
  game->script_word = 0;
  // Stopping the tweens freezes offset, tilt and spin speed at their current values; it does not
  // return them to zero.
  game->offset_active = 0;
  game->tilt_active = 0;
  game->speed_active = 0;
}

void ScnSetScriptWord(int32_t value) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  game->script_word = value;
  game->flags |= kScnGameScriptWordSet;
}

int32_t ScnCounterNext(void) {
  // The counter runs 0 to 100 and wraps, and the value returned is the one after the step: 99
  // gives 100, 100 gives 0.
  GameScn.counter = GameScn.counter + 1 > kCounterLast ? 0 : GameScn.counter + 1;
  return GameScn.counter;
}

}  // extern "C"
