/*
 * Writes three comma-separated lines per frame for later comparison of positions, cameras and
 * input. The untagged line has slots 0 and 1, the follow camera and the game's view and
 * projection; the "input" line has the direction mapping and controls; the "play" line has the
 * fighters active on each side. The code reads the shared camera state without changing it, and
 * readers of the log depend on the column order.
 */
#include "talvok/training/position_log.h"

#include <cmath>

#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/camera_views.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/training/host_cameras.h"

namespace talvok {
namespace {

constexpr double kDegreesPerRadian = 57.29578;

// Pairs a position with whether it could be read; the log prints the flag as 0 or 1 ahead of the
// coordinates.
struct Known {
  bool known = false;
  FighterPosition at;
};

Known position_of(const kelprun::GuestMemory& memory, kelprun::u32 slot) {
  Known k;
  k.known = fighter_position(memory, slot, k.at);
  return k;
}

// A pure rotation gives 1 and a mirrored one -1, so other values show that the matrix scales or is
// not a plain view.
double rotation_determinant(const ViewMatrix& v) {
  return v[0] * (v[4] * v[8] - v[5] * v[7]) - v[1] * (v[3] * v[8] - v[5] * v[6]) + v[2] * (v[3] * v[7] - v[4] * v[6]);
}

}  // namespace

void write_position_log(std::FILE* file, const kelprun::GuestMemory& memory, kelprun::u64 frame,
                        const FollowView& follow, const ViewMatrix& game_view, const Projection& projection) {
  const auto n = static_cast<unsigned long long>(frame);
  const Known a = position_of(memory, 0), b = position_of(memory, 1);
  const HostCameras& cameras = host_cameras();
  const FollowCamera& c = cameras.follow;
  std::fprintf(file,
               "%llu,%d,%.4f,%.4f,%.4f,%.4f,%d,%.4f,%.4f,%.4f,%.4f,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.3f,%.5f,%.5f,"
               "%.6f,%.3f,%.6f,%.3f\n",
               n, a.known ? 1 : 0, a.at.x, a.at.y, a.at.z, a.at.facing, b.known ? 1 : 0, b.at.x, b.at.y, b.at.z,
               b.at.facing, follow.on && follow.has_pose ? 1 : 0, c.focus[0], c.focus[1], c.focus[2], c.yaw, c.eye[0],
               c.eye[1], c.eye[2], rotation_determinant(game_view), projection[0], projection[5], projection[10],
               projection[11], projection[14], projection[15]);
  const StickMapping& stick = cameras.stick;
  const RelativeInput& controls = live_switches().relative_input;
  // The two axes are the fighter's facing along the game camera's right and forward, so facing the
  // camera's right gives 90 degrees. An unused mapping also prints 0, which is why the in_use
  // column comes first.
  const double yaw = stick.in_use ? std::atan2(stick.axes[1], stick.axes[3]) * kDegreesPerRadian : 0;
  std::fprintf(file, "%llu,input,%d,%.1f,%04X,%04X,%.3f,%.3f,%.3f,%.3f,%d\n", n, stick.in_use ? 1 : 0, yaw,
               controls.words[0], controls.words[1], controls.numbers[0], controls.numbers[1], controls.numbers[2],
               controls.numbers[3], game_paused(memory) ? 1 : 0);
  // The active slots can differ from the fixed slots 0 and 1 logged above, so the positions are
  // looked up again.
  const kelprun::u32 side0 = side_active_slot(memory, 0), side1 = side_active_slot(memory, 1);
  const Known p = position_of(memory, side0), o = position_of(memory, side1);
  std::fprintf(file, "%llu,play,%u,%d,%.4f,%.4f,%.4f,%.4f,%u,%d,%.4f,%.4f,%.4f,%u\n", n, side0, p.known ? 1 : 0, p.at.x,
               p.at.y, p.at.z, p.at.facing, side1, o.known ? 1 : 0, o.at.x, o.at.y, o.at.z,
               static_cast<unsigned>(c.slot));
}

}  // namespace talvok
