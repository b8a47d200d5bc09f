// The 3D scene's draw passes of the camera that owns the scene: opaque, the pass of list 19,
// shadows, the 2D queue, then the two later passes, each a message to its task lists.
#include "core/base/task.h"
#include "render3d/shadow/shadow.h"
#include "render3d/view/battle_camera.h"
#include "ui2d/draw2d.h"

namespace {

constexpr int kFirstLists[] = {10, 11, 17, 18, 19, 21};
constexpr int kLateLists[] = {11, 13, 17, 18, 19, 21};
constexpr int kLastLists[] = {6, 11, 17, 18, 19, 21};
constexpr int kSecondList = 19;
constexpr uint32_t kFirstPass = 0x10, kSecondPass = 0x20, kLatePass = 0x40, kLastPass = 0x80;

template <size_t N>
void send_all(const int (&lists)[N], uint32_t message) {
  for (int list : lists) TaskSendList(list, message, 0);
}

}  // namespace

extern "C" {

void CamDrawScene(BattleCamera*) {
  send_all(kFirstLists, kFirstPass);
  TaskSendList(kSecondList, kSecondPass, 0);
  ShadowDrawAll(0);
  Draw2dFlush();
  send_all(kLateLists, kLatePass);
  send_all(kLastLists, kLastPass);
}

}  // extern "C"
