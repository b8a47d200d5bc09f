#include "network/adhoc_control.h"

AdhocControl GameAdhocControl = {0, {}, nullptr, nullptr, 0, 0, -1, 0, 0};

extern "C" {

int32_t AdhocGetProgress(void) { return GameAdhocControl.progress; }
void AdhocSetProgress(int32_t value) { GameAdhocControl.progress = static_cast<uint8_t>(value); }
int32_t AdhocGetModeWord(void) { return GameAdhocControl.mode_word; }
void AdhocSetModeWord(int32_t mode) { GameAdhocControl.mode_word = mode; }

}  // extern "C"
