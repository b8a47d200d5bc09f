#include "network/adhoc_link.h"

#include "battle/battle_state.h"

namespace {

struct LinkState {
  int32_t kind = 0;
  int32_t poll_in_thread = 0;
  int32_t index_word = 0;
  int32_t consoles = 1;
  int32_t own_index = 0;
};
LinkState link;

}  // namespace

extern "C" {

int32_t AdhocGetLinkKind(void) { return GameBattle.game_mode == kGameModeWireless ? link.kind : 0; }
void AdhocSetLinkKind(int32_t kind) { link.kind = kind; }
int32_t AdhocIsGuest(void) { return 0; }
int32_t AdhocGetPlayerCount(void) { return link.consoles; }
int32_t AdhocGetOwnIndex(void) { return link.own_index; }
void AdhocSetSessionForm(int32_t consoles, int32_t own_index) {
  if (consoles < 1 || consoles > 4 || own_index < 0 || own_index >= consoles) return;
  link.consoles = consoles;
  link.own_index = own_index;
}
void AdhocSetPollInThread(int32_t flag) { link.poll_in_thread = flag; }
int32_t AdhocGetPollInThread(void) { return link.poll_in_thread; }
void AdhocSetIndexWord(int32_t value) { link.index_word = value; }
int32_t AdhocGetIndexWord(void) { return link.index_word; }
int32_t NetPairWord(int32_t) { return -1; }

}
