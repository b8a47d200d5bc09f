#include "network/adhoc_link.h"

#include "battle/battle_state.h"

namespace {

struct LinkState {
  int32_t kind = 0;
  int32_t poll_in_thread = 0;
  int32_t index_word = 0;
  int32_t own_index = 0;
};
LinkState link;

}  // namespace

extern "C" {

int32_t AdhocGetLinkKind(void) { return GameBattle.game_mode == kGameModeWireless ? link.kind : 0; }
void AdhocSetLinkKind(int32_t kind) { link.kind = kind; }
int32_t AdhocIsGuest(void) { return 0; }
int32_t AdhocGetPlayerCount(void) { return 1; }
int32_t AdhocGetOwnIndex(void) { return link.own_index; }
void AdhocSetOwnIndex(int32_t index) { link.own_index = index; }
void AdhocSetPollInThread(int32_t flag) { link.poll_in_thread = flag; }
int32_t AdhocGetPollInThread(void) { return link.poll_in_thread; }
void AdhocSetIndexWord(int32_t value) { link.index_word = value; }
int32_t AdhocGetIndexWord(void) { return link.index_word; }
int32_t NetPairWord(int32_t) { return -1; }

}
