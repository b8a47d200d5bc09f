// No wireless session sends or receives battle-state messages yet.
#include "network/adhoc_state_msg.h"

extern "C" {

// Answers 0 whatever the kind, so a caller that asks first never goes on to take a message.
int32_t AdhocHasStateKind(int32_t) { return 0; }
void AdhocSendStateMsg3(int32_t, const AdhocActionRecord*) {}
void AdhocSendStateMsg2(int32_t, const AdhocPositionRecord*) {}
void AdhocSendStateMsg4(const AdhocThrowRecord*) {}
// Leaves the record unwritten, so the caller may read it only after an answer of 1.
int32_t AdhocTakeStateMsg4(int32_t, AdhocThrowRecord*) { return 0; }
int32_t AdhocTakeStateMsg5(int32_t, AdhocEventRecord*) { return 0; }
void AdhocSendStateMsg6(int32_t, const uint32_t*) {}
int32_t AdhocTakeStateMsg6(int32_t*, uint32_t*) { return 0; }
void AdhocClearStateMsg6(void) {}

}  // extern "C"
