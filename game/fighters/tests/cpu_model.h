#pragma once
#include <cstdint>
#include <vector>

#include "shared/cpu_scene_frames.h"

// The computer player on the host, as its rules say: the state's generator, a behaviour's
// candidates, and one frame of a behaviour step (the situation pass, the plan commit and
// handshake, the defence reaction and a plan's own inputs) over the words the step read of
// both fighters. Floats in the guest's order (the model is compiled without contraction).
namespace fighters_test {

// The state's generator on the host.
struct CpuRandModel {
  int32_t seed;
  int32_t next() {
    seed = static_cast<int32_t>(static_cast<uint32_t>(seed) * 1103515245u + 12345u);
    return (seed / 65536) & 0x7FFF;
  }
  int32_t range(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>((static_cast<uint32_t>(next()) * static_cast<uint32_t>(hi - lo)) >> 15);
  }
};

// A candidate entry: test kind, mask, modifier condition bits, delay priority and frames, and
// its plan (flags, priority, id).
struct CpuCandidateSpec {
  uint8_t kind;
  uint32_t mask = 0;
  uint16_t conditions = 0;
  uint8_t priority = 0;
  int16_t delay = 0;
  uint16_t plan_flags = 1;
  uint8_t plan_priority = 1;
  uint8_t plan_id = 1;
};

struct CpuPlanModel {
  uint16_t flags = 0;
  uint8_t priority = 0;
  uint8_t id = 255;
  uint32_t word() const { return flags | static_cast<uint32_t>(priority) << 16 | static_cast<uint32_t>(id) << 24; }
};

// What a behaviour's plans press once no reaction holds the script: the plan id, its buttons
// and frames, and whether they are a hold (the buttons for the frames) or a wait (pressed
// each frame while it counts); each asks its end when done.
struct CpuPlanInput {
  uint8_t id;
  uint32_t buttons;
  int16_t frames;
  bool hold;
};

// A behaviour: the six-entry modifier table ({condition, percent}, -1 none), the candidates
// and the plans' inputs, at a level; the state seeded as made.
struct CpuBehaviourModel {
  int16_t six[6][2] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
  std::vector<CpuCandidateSpec> candidates;
  std::vector<CpuPlanInput> plans;
};

class CpuStepModel {
 public:
  CpuStepModel(CpuBehaviourModel behaviour, int32_t level, int32_t seed);
  // The situation pass alone, then a whole behaviour step; the step's reaction and handshake
  // answers.
  void situation_pass(const CpuSceneFighter& f, const CpuSceneFighter& o);
  void step(const CpuSceneFighter& f, const CpuSceneFighter& o);
  // The state as the guest's record keeps it (the fighters' words left as they were).
  CpuSceneFrame frame() const;
  // Set when the step met a case these rules need more of the fighters for (motion records).
  bool unmodelled = false;

 private:
  struct Step;
  int32_t row() const { return level_ / 16; }
  int32_t lookup(uint32_t bits) const;
  bool roll(const CpuCandidateSpec& entry);
  bool decide_attack(const Step& s);
  bool threatened(const Step& s);
  bool candidate(const Step& s, const CpuCandidateSpec& entry);
  bool push(const CpuCandidateSpec& entry, bool urgent);
  int32_t plan_delay(int32_t frames);
  void commit();
  int32_t choose() const;
  void adopt(int32_t index);
  int32_t handshake();
  void guard_patience(const Step& s);
  int32_t react_defend(const Step& s);
  bool guard_needed(const Step& s) const;
  void guard_input(const Step& s);
  bool counter_a(const Step& s);
  bool counter_b(const Step& s);
  void play_plan();
  void pad_reset();

  CpuBehaviourModel behaviour_;
  int32_t level_;
  CpuRandModel rand_;
  uint32_t buttons_ = 0, flags_ = 0x10, plan_flags_ = 0, held_ = 0;
  int32_t held_frames_ = 0, plan_idle_ = 0, wait_ = 0, delay_ = 0, delay_priority_ = 0, sub_state_ = 0;
  CpuPlanModel current_, previous_;
  std::vector<CpuPlanModel> queue_;
  uint8_t guard_count_ = 0, attack_count_ = 0, hits_taken_ = 0;
  float flat_ = 0.0f, distance_ = 0.0f, shot_distance_ = 0.0f, volume_distance_ = 0.0f;
  int32_t standing_ = 0, crouching_ = 0, guards_and_attacks_ = 0, frames_0x20_ = 0, moves_a_ = 0, moves_b_ = 0;
  int32_t cycle_a_ = 0, cycle_b_ = 0, cycle_c_ = 0, recovery_ = 0, allowance_ = 0, impatience_ = 0;
  int32_t react_ = 0, step_ = 0, register2_ = 0, register21_ = 0;
};

}  // namespace fighters_test
