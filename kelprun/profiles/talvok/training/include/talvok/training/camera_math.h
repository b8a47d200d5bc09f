#pragma once
#include <array>

namespace talvok {

// View matrices as the GE keeps them: rotation rows r0, r1, r2 then the translation row t; a
// world point p maps to p.x r0 + p.y r1 + p.z r2 + t.
using ViewMatrix = std::array<float, 12>;
using Projection = std::array<float, 16>;
using Vec3 = std::array<double, 3>;
using Basis = std::array<std::array<double, 3>, 3>;

// The angle brought into [-pi, pi].
double wrap_angle(double radians);

// The free camera's rotation for yaw a and pitch c.
Basis free_camera_basis(double yaw, double pitch);

// The view from eye along the unit direction f, right r and up u (r x f): rows (r.x, u.x,
// -f.x), (r.y, u.y, -f.y), (r.z, u.z, -f.z), translation (-eye.r, -eye.u, eye.f).
ViewMatrix view_along(const Vec3& eye, const Vec3& f, const Vec3& r, const Vec3& u);

// Where a view's camera stands and looks: -(t.r0, t.r1, t.r2) and -(r0[2], r1[2], r2[2]).
struct CameraPose {
  Vec3 position{};
  Vec3 direction{};
};
CameraPose pose_of(const ViewMatrix& view);

// The camera jumped between two frames: its eye moved more than 1.5 units, its direction turned
// past a cosine of 0.966, or the zoom (projection element 0 or 5) changed by more than 1.1667.
bool camera_cut_between(const ViewMatrix& previous_view, const Projection& previous_projection,
                        const ViewMatrix& view, const Projection& projection);

// The vertical field of view of a projection in degrees.
double game_view_fov(const Projection& projection);

}  // namespace talvok
