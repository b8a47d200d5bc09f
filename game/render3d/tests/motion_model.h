#pragma once
#include <array>
#include <vector>

#include "talvok/asset_writer/motion_writer.h"

// A double-precision model of the motion player over a model whose nodes all have states:
// the keys as converted, the time, loop and blend, the mirror remap and negations, the entry
// adjustments and the fade of channels a motion has no track for.
namespace motion_test {

using Value = std::array<double, 4>;

struct ModelEntry {
  unsigned flags = 0;
  double factor = 0, offset = 0;
  bool excluded = false;  // outside the player's groups
};

class MotionModel {
 public:
  enum : unsigned { kEnd = 0x2, kRev = 0x4, kLoop = 0x8, kInter = 0x80, kGroup = 0x200, kResRev = 0x400 };
  explicit MotionModel(std::vector<ModelEntry> entries);
  // The bank's motions as the guest converts them (translations times 0.1, truncated).
  void load(const talvok::asset_writer::MotBankSpec& bank);
  void play(int number, double blend);
  void step();
  const Value& node(int n, int channel) const { return state_[n][channel]; }
  unsigned flags = kEnd;
  // The player's time is a float: the model's advances as a float does, so that comparisons at
  // key and blend boundaries agree.
  float time = 0;
  double speed = 1.0 / 60;

 private:
  struct Track {
    int node, channel;
    std::vector<double> t;
    std::vector<Value> v;
  };
  struct Motion {
    double blend_in, end;
    std::vector<Track> tracks;
  };
  struct Channel {
    const Track* track = nullptr;
    bool pending = false, captured = false, linked = false;
    Value held{};
  };
  Value value_at(const Track& track, double a) const;
  void capture();
  void apply();
  void to_node(int n, int c, Value& v) const;
  void to_motion(int n, int c, Value& v) const;
  std::vector<ModelEntry> entries_;
  std::vector<std::array<Value, 3>> state_;
  std::vector<std::array<Channel, 3>> channels_;
  std::vector<Motion> motions_;
  int first_ = 0;
  const Motion* motion_ = nullptr;
  double blend_end_ = 0;
};

// The angle through 16-bit units, as the player keeps it.
double normal_angle(double degrees);
const Value& default_pose(int channel);

}  // namespace motion_test
