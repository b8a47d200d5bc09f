#pragma once
#include <cstdio>

#include "kelprun/types.h"
#include "talvok/training/camera_math.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

struct FollowView;

inline constexpr const char* kPositionLogHeader =
    "frame,a,ax,ay,az,a_facing,b,bx,by,bz,b_facing,follow,focus_x,focus_y,focus_z,yaw,eye_x,eye_y,eye_z,view_det,"
    "proj0,proj5,proj10,proj11,proj14,proj15";

// The developer's position log, three lines a frame: the fighters of slots 0 and 1 with the
// follow camera and the game's view and projection; the camera-relative stick; the sides'
// fighters in play and the slot the follow camera followed.
void write_position_log(std::FILE* file, const kelprun::GuestMemory& memory, kelprun::u64 frame,
                        const FollowView& follow, const ViewMatrix& game_view, const Projection& projection);

}  // namespace talvok
