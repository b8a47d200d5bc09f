#pragma once
#include <array>

#include "kelprun/types.h"
#include "talvok/training/camera_math.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

struct CameraOverride;
struct FollowView;

// The developer's free camera (and the viewer's look-at camera): a base view taken from the
// game's, moved by an offset and turned by yaw and pitch.
struct FreeCamera {
  ViewMatrix base{};
  ViewMatrix current{};
  Vec3 offset{};
  double yaw = 0;
  double pitch = 0;  // -1.5 to 1.5
};

// The camera behind the player's fighter and its parameters (each 0 until set).
struct FollowCamera {
  bool initialised = false;
  int slot = -1;
  Vec3 focus{};
  double yaw = 0;
  Vec3 eye{};
  double smoothing = 0, side = 0, distance = 0, height = 0, ahead = 0;
};

// The game camera's right and forward on the ground, for controls relative to the camera.
struct StickMapping {
  std::array<double, 2> right{}, forward{};
  kelprun::i64 frame = -1;
  std::array<double, 4> axes{};  // A, B, C, D
  bool in_use = false;
};

struct HostCameras {
  FreeCamera free;
  FollowCamera follow;
  StickMapping stick;
};

HostCameras& host_cameras();
void reset_host_cameras();

// The GE's override view once seeded: the free camera's base is the seed, its matrix the base
// turned and moved (nothing yet).
void seed_free_camera(CameraOverride& view);
// Developer keys: move right, up and forward (scaled by the base's distance) and turn.
void move_free_camera(CameraOverride& view, double right, double up, double forward, double yaw_step,
                      double pitch_step);
// The viewer's look-at: the view from eye toward target; eye and target closer than 0.0001
// leave the camera as it was. Off turns the override off.
void set_camera_override(CameraOverride& view, bool on, const Vec3& eye, const Vec3& target);
// The pose of the override view when it is in use, else of the game's view; false when the
// view has no direction.
bool current_camera_pose(const CameraOverride& view, const ViewMatrix& game_view, CameraPose& out);

// The follow camera's once-a-frame step (the GE's first transform of a frame): a view behind
// the player's fighter, smoothed toward it, and the stick mapping from the game's view.
void update_follow_camera(const kelprun::GuestMemory& memory, FollowView& view, const ViewMatrix& game_view,
                          kelprun::u64 frame, bool cinematic);
// Switching the follow camera on or off: it starts again from the fighter.
void set_follow_camera(FollowView& view, bool on);
double adjust_follow_smoothing(double step);
// The follow camera starts again right behind its fighter at its next step.
void realign_follow_camera();
// The stick (x, y) turned to the fighter's own directions through the camera; false when the
// follow camera is off, the game is paused, the mapping is old or the fighter has no position.
bool camera_relative_direction(const kelprun::GuestMemory& memory, bool follow_on, kelprun::u64 frame, double x,
                               double y, double& a, double& b);

}  // namespace talvok
