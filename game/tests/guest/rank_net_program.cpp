// The ranking session's connection on the booted kernel, run as the ranking menu runs it: its
// script polls the session once a frame and the game's frame end steps the connection. The
// words: the heap's blocks before, then per frame the status after the frame's end (until
// FINISHED or the frame limit), an end mark, the result word, RankNetEnd's answer, the status
// after it, the next poll's status and whether the frame step is still forwarded, the client's
// start and the server information start without settings, and the heap's blocks after.
// The input: the frame limit, then 1 to start the machine directly without its error dialog
// (the second start's answer comes first then).
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/qwinet.h"
#include "network/rank_lifecycle.h"
#include "network/rank_net.h"
#include "network/rank_start.h"
#include "network/save_dialog.h"

namespace {

alignas(64) uint8_t area[0x40000];
constexpr uint32_t kEndOfStatuses = 0xEE;

}  // namespace

extern "C" void test_main(void) {
  uint8_t frames = 0, direct = 0;
  guest_input_read(&frames, 1);
  guest_input_read(&direct, 1);
  HeapInit(&MainHeap, area, sizeof area);
  TaskInit();
  SaveDialogInit();
  result_put(HeapUsedBlocks(&MainHeap));
  RankNetBegin();
  if (direct != 0) {
    QwInetParam param;
    QwInetSetDefaultParam(&param);
    param.error_dialog = 0;
    param.result = &GameRankNet.result;
    QwInetStart(&param);
    result_put(static_cast<uint32_t>(QwInetStart(&param)));
  }
  for (uint32_t frame = 0; frame < frames; ++frame) {
    RankNetPoll();
    SysFrameEnd();
    const int32_t status = QwInetGetStatus();
    result_put(static_cast<uint32_t>(status));
    if (status == QWINET_STATUS_FINISHED) break;
  }
  result_put(kEndOfStatuses);
  result_put(static_cast<uint32_t>(GameRankNet.result));
  if (QwInetGetStatus() != QWINET_STATUS_FINISHED) return;
  result_put(static_cast<uint32_t>(RankNetEnd()));
  result_put(static_cast<uint32_t>(RankNetGetStatus()));
  result_put(static_cast<uint32_t>(RankNetPoll()));
  result_put(GameRankNet.flags & kRankNetForward);
  RankInit();
  result_put(static_cast<uint32_t>(RankClientInit()));
  result_put(static_cast<uint32_t>(RankStartSsInfo()));
  RankTerm();
  result_put(HeapUsedBlocks(&MainHeap));
}
