/*
 * Works out in double precision the pose a motion should leave in a model's nodes, so that a test
 * can step the guest and this model side by side. The order is load, play, then step: load turns a
 * bank's keys into tracks, play points channels at them, and step writes the node states. On a new
 * motion or a loop, capture unbinds the channels, apply binds them again, and step blends from the
 * held values. motion_ points into motions_, so loading has to be finished before play.
 */
#include "motion_model.h"

#include <bit>
#include <cstdint>

namespace motion_test {

namespace {

using namespace talvok::asset_writer;

constexpr double kStep = 1.0 / 60;
const Value kDefaults[3] = {{0, 0, 0, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}};

// The 16 bits become the upper half of a float's pattern: 0x3F80 gives 0x3F800000, which is 1.0.
double widen(kelprun::u16 half) { return std::bit_cast<float>(kelprun::u32{half} << 16); }

// The mirror table: 8-11 with 12-15, 16-18 with 19-21, 30-34 with 35-39, 40-45 with 46-51,
// 60-74 with 75-89.
int mirrored_node(int n) {
  // First node and run length; the partner run follows directly, so 9 lies in {8, 4} and gives 13,
  // and 13 gives 9.
  const int ranges[][2] = {{8, 4}, {16, 3}, {30, 5}, {40, 6}, {60, 15}};
  for (const auto& r : ranges) {
    if (n >= r[0] && n < r[0] + r[1]) return n + r[1];
    if (n >= r[0] + r[1] && n < r[0] + 2 * r[1]) return n - r[1];
  }
  return n;
}

// The later test wins when several bits are set; -1 makes apply skip the track.
int channel_of(unsigned flags) {
  int c = -1;
  if (flags & 0x1) c = 0;
  if (flags & 0x2) c = 1;
  if (flags & 0x1C) c = 2;
  return c;
}

int first_bit(unsigned flags, unsigned bit) {
  for (int axis = 0; axis < 3; ++axis)
    if (flags & (bit << axis)) return axis;
  return -1;
}

// The mirror negations: translation and rotation axes, the rotation angle; never scale.
void mirror(const ModelEntry& e, int c, Value& v) {
  const int axis = first_bit(e.flags, c == 2 ? 0x10 : 0x100);
  if (c != 1 && axis >= 0) v[axis] = -v[axis];
  if (c == 2 && (e.flags & 0x80)) v[3] = -v[3];
}

}  // namespace

double normal_angle(double degrees) {
  // Truncates to 1/65536 of a turn and wraps to signed 16 bits: 90 comes back as about 89.9945 and
  // 270 as about -90.
  const auto units = static_cast<int16_t>(static_cast<int32_t>(182.04444f * static_cast<float>(degrees)));
  return 0.005493164 * units;
}

const Value& default_pose(int channel) { return kDefaults[channel]; }

MotionModel::MotionModel(std::vector<ModelEntry> entries)
    : entries_(std::move(entries)), state_(entries_.size()), channels_(entries_.size()) {
  for (auto& s : state_) s = {kDefaults[0], kDefaults[1], kDefaults[2]};
}

void MotionModel::load(const MotBankSpec& bank) {
  first_ = bank.first;
  for (const MotMotionSpec& m : bank.motions) {
    Motion motion{m.blend_in, m.end_time, {}};
    for (const MotTrackSpec& t : m.tracks) {
      Track track{t.node, channel_of(t.flags), {}, {}};
      for (std::size_t k = 0; k < t.times.size(); ++k) {
        track.t.push_back(t.times[k]);
        Value v{};
        for (int i = 0; i < 4; ++i) {
          kelprun::u16 half = float_half(t.values[k][i]);
          // A translation is cut to 16 bits both before and after the factor, so the key carries
          // both losses; 10 becomes 1.0.
          if (t.flags & 0x1) half = float_half(static_cast<float>(widen(half)) * 0.1f);
          v[i] = widen(half);
        }
        track.v.push_back(v);
      }
      motion.tracks.push_back(track);
    }
    // A motion without tracks still takes a place, because play indexes by number minus first_.
    motions_.push_back(motion);
  }
}

Value MotionModel::value_at(const Track& track, double a) const {
  // A track needs at least one key. The end keys hold outside the range, which also bounds the
  // search below. With times 0, 0.25, 0.5 and 1, a = 0.75 gives i = 2 and u = 0.5.
  const std::size_t last = track.t.size() - 1;
  if (a >= track.t[last]) return track.v[last];
  if (a <= track.t[0]) return track.v[0];
  std::size_t i = 0;
  while (track.t[i + 1] < a) ++i;
  if (track.t[i + 1] == a) return track.v[i + 1];
  const double u = (a - track.t[i]) / (track.t[i + 1] - track.t[i]);
  Value out{};
  for (int c = 0; c < 4; ++c) out[c] = track.v[i][c] + (track.v[i + 1][c] - track.v[i][c]) * u;
  return out;
}

void MotionModel::to_node(int n, int c, Value& v) const {
  const ModelEntry& e = entries_[n];
  if (flags & kRev) mirror(e, c, v);
  if (c == 2) {
    // Draws axis and angle toward the rest value {1, 0, 0, 0}: a factor of 0.25 turns {0, 1, 0,
    // 90} into {0.75, 0.25, 0, 22.5}.
    if (e.flags & 0x1000) v = {1 + (v[0] - 1) * e.factor, v[1] * e.factor, v[2] * e.factor, v[3] * e.factor};
    if (e.flags & 0x1) v = {1, 0, 0, v[3]};
  } else if (c == 0) {
    if ((e.flags & 0x22000) && v[1] < 0) v[1] *= e.factor;
    if (e.flags & 0x180000) v[1] -= e.offset;
    if (e.flags & 0x14000) v[1] *= e.offset;
    if (e.flags & 0x8000) v[0] *= e.offset;
  }
}

// Takes the entry's adjustments off a captured state, since step blends in key units and then runs
// to_node, which would otherwise apply them twice. A factor or offset used as a divisor must not
// be zero.
void MotionModel::to_motion(int n, int c, Value& v) const {
  const ModelEntry& e = entries_[n];
  if (flags & kRev) mirror(e, c, v);
  if (c == 2) {
    if (e.flags & 0x1000) v = {1 + (v[0] - 1) / e.factor, v[1] / e.factor, v[2] / e.factor, v[3] / e.factor};
    v[3] = normal_angle(v[3]);
  } else if (c == 0) {
    if ((e.flags & 0x22000) && v[1] < 0) v[1] /= e.factor;
    if (e.flags & 0x180000) v[1] += e.offset;
    if (e.flags & 0x14000) v[1] /= e.offset;
    if (e.flags & 0x8000) v[0] /= e.offset;
  }
}

void MotionModel::capture() {
  for (std::size_t n = 0; n < channels_.size(); ++n) {
    if (entries_[n].excluded) continue;
    for (int c = 0; c < 3; ++c) {
      Channel& ch = channels_[n][c];
      if (c == 2) ch.held[3] = normal_angle(ch.track != nullptr || !ch.linked ? ch.held[3] : state_[n][c][3]);
      // Marks a channel that loses its track. apply clears the mark where the motion binds one;
      // the rest fade to the default pose.
      ch.pending = ch.track != nullptr;
      ch.captured = true;
      ch.track = nullptr;
    }
  }
}

void MotionModel::apply() {
  for (const Track& track : motion_->tracks) {
    const int n = (flags & kRev) ? mirrored_node(track.node) : track.node;
    if (track.node < 0 || n >= static_cast<int>(channels_.size()) || track.channel < 0 || entries_[n].excluded) continue;
    Channel& ch = channels_[n][track.channel];
    ch.track = &track;
    ch.pending = false;
    ch.linked = true;
    if (ch.captured) {
      ch.held = state_[n][track.channel];
      to_motion(n, track.channel, ch.held);
    }
  }
  for (std::size_t n = 0; n < channels_.size(); ++n) {
    for (int c = 0; c < 3; ++c) {
      Channel& ch = channels_[n][c];
      if (!ch.pending) continue;
      ch.pending = false;
      ch.linked = true;
      // Kept as a node value, without to_motion, because step writes the fade without to_node.
      ch.held = state_[n][c];
      if (c == 2) ch.held[3] = normal_angle(ch.held[3]);
    }
  }
}

void MotionModel::play(int number, double blend) {
  time = 0;
  // Must precede apply, which reads kRev to choose nodes. The request is cleared as it is carried
  // out, so the next play does not toggle again.
  if (flags & kResRev) flags = (flags & ~kResRev) ^ kRev;
  motion_ = &motions_[number - first_];
  blend_end_ = blend != 0 ? blend : motion_->blend_in;
  if (blend_end_ > 0) flags |= kInter;
  capture();
  flags &= ~kEnd;
  apply();
}

void MotionModel::step() {
  time = static_cast<float>(time + static_cast<float>(speed));
  // Acts on the end found by the previous step: with an end of 1 and steps of 0.25, time reaches
  // 1.25 and wraps to 0.25.
  if (flags & kEnd) {
    flags &= ~kEnd;
    if (flags & kLoop) {
      const auto end = static_cast<float>(motion_->end);
      if (time >= end - static_cast<float>(kStep)) time -= end;
      if (time <= 0) time += end;
      flags |= kInter;
      capture();
      apply();
    }
  }
  double b = 0;
  if (flags & kInter) {
    b = blend_end_;
    if (b <= time) {
      flags &= ~kInter;
      b = 0;
    }
  }
  for (std::size_t n = 0; n < channels_.size(); ++n) {
    if ((entries_[n].flags & 0x800) || entries_[n].excluded) continue;
    for (int c = 0; c < 3; ++c) {
      Channel& ch = channels_[n][c];
      Value& out = state_[n][c];
      if (ch.track != nullptr) {
        if (ch.captured && b != 0) {
          // The target is the pose at the blend's end, not at the current time: 0.05 into a blend
          // of 0.2, the output is a quarter of the way there.
          const Value target = value_at(*ch.track, b);
          for (int i = 0; i < 4; ++i) out[i] = ch.held[i] + (target[i] - ch.held[i]) * (time / b);
        } else {
          ch.captured = false;
          out = value_at(*ch.track, time);
          ch.held = out;
        }
        to_node(static_cast<int>(n), c, out);
      } else if (ch.captured && ch.linked) {
        if (b == 0 || time >= b) {
          out = ch.held = kDefaults[c];
          ch.captured = false;
        } else {
          for (int i = 0; i < 4; ++i) out[i] = ch.held[i] + (kDefaults[c][i] - ch.held[i]) * (time / b);
        }
      }
    }
  }
  // The margin keeps 59/60 short of an end at 1, so steps of 1/60 raise the flag on the 60th.
  if (time >= 0.0001 + (motion_->end - kStep) || time <= 0) flags |= kEnd;
}

}  // namespace motion_test
