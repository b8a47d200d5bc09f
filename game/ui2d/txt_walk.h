// The order in which the reveal times, the layout and its alignment passes visit a box's
// entries: from entry 0, into the text inserted at each code 8 and back after its end, at most
// eight levels deep.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "ui2d/txt_manager.h"

SDK_EXTERN_C_BEGIN

enum TxtWalkMode : uint32_t {
  kTxtWalkReveal = 0,  // code 9 is passed over
  kTxtWalkLayout = 1,  // code 9 goes to its jump-table entry
  kTxtWalkAlign = 2,   // code 9 goes to the text of its insertion slot
};

struct TxtWalker {
  const TxtBox* box;
  uint32_t mode;
  int32_t next;
  uint32_t depth;
  int32_t back[kTxtNesting];
};

void TxtWalkBegin(TxtWalker* walker, const TxtBox* box, uint32_t mode);
// The next entry to act on (characters and the controls the walk does not take itself), or
// -1 at the end of the text, at an empty entry or when a ninth level would begin.
int32_t TxtWalkNext(TxtWalker* walker);

SDK_EXTERN_C_END
