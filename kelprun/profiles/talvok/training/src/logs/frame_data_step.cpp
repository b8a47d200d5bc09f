/*
 * Runs the frame meter and the training status while the panel is on and a training or spectated
 * battle shows, then gathers both into one readout. Switching the panel either way clears the
 * meter.
 */
#include "talvok/training/frame_data_step.h"

#include <algorithm>

#include "talvok/game_state/game_state.h"
#include "talvok/game_state/online_view.h"
#include "talvok/training/frame_meter.h"

namespace talvok {

void frame_data_step(const kelprun::GuestMemory& memory, kelprun::u64 frame, bool panel_on, bool sixty_hz) {
  FrameMeter& meter = frame_meter();
  if (panel_on != meter.on) {
    clear_frame_meter(1);
    meter.on = panel_on;
  }
  if (!meter.on || !(training_battle_active(memory) || spectated_battle_showing(memory))) return;
  // The meter goes first because it sets the rate by which the status times the end of a combo.
  update_frame_meter(memory, frame, sixty_hz);
  update_training_status(memory, frame);
}

FrameDataReadout frame_data_readout() {
  const FrameMeter& meter = frame_meter();
  const TrainingStatus& status = training_status();
  FrameDataReadout out;
  out.total_damage = status.combo_damage;
  out.damage = status.last_hit;
  out.max_combo_damage = status.max_combo;
  out.damage_valid = status.last_run >= 0 && status.fighter != 0;
  out.startup_frames = meter.player.phases[0];
  out.advantage = meter.advantage;
  out.advantage_valid = meter.has_advantage;
  out.status = status.text;
  out.distance = status.distance;
  // Frame counts in the readout are in updates, so this unit is needed to turn them into frames.
  out.tick_unit = std::max(meter.rate, 1);
  return out;
}

}  // namespace talvok
