#pragma once
#include <cstddef>

#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

// Report decoders of the known controller kinds. None allocates.
namespace talvok {

// One Sony stick byte: 0 gives -32767, 255 gives 32767 (not negated).
kelprun::i16 sony_stick(kelprun::u8 value);
// Four stick bytes lx, ly, rx, ry; the y axes negated so that up is positive.
void decode_sony_sticks(const kelprun::u8* sticks, PadState& state);
// The two button bytes: hat and face buttons, then shoulders, share, options, L3, R3.
void decode_sony_buttons(kelprun::u8 first, kelprun::u8 second, PadState& state);

// A DualShock 4 or DualSense input report (r[0] the report id, n bytes): false when the
// report is not one the kind sends. The state is rebuilt from zero.
bool parse_sony(PadKind kind, const kelprun::u8* report, std::size_t n, PadState& state);

// Stick centres a Switch device learns from its first values near the middle.
struct SwitchCalibration {
  kelprun::i16 centre[4] = {2048, 2048, 2048, 2048};  // lx, ly, rx, ry
  bool learned[4] = {false, false, false, false};
};

kelprun::i16 switch_stick_axis(SwitchCalibration& calibration, int axis, int raw);

// A Switch Pro or Joy-Con report: full reports 0x30 and 0x21, and the Pro's simple 0x3F.
bool parse_switch(const kelprun::u8* report, std::size_t n, PadKind kind,
                  SwitchCalibration& calibration, PadState& state);

// A generic pad's buttons (bit m-1 for button usage m), axes in -1..1 and hat (above 7
// none) in the layout of the XInput pad.
PadState compose_pad_state(kelprun::u32 bits, double lx, double ly, double rx, double ry,
                           kelprun::u32 hat);

// One Joy-Con held sideways as a pad of its own.
PadState sideways(const PadState& state, PadKind kind);
// A left and a right Joy-Con as one pad.
PadState joined(const PadState& left, const PadState& right);

// One stick component (-1 to 1, down or right positive) as a PSP stick byte, 128 the centre,
// rounded half away from it and clamped to 0..255.
kelprun::u8 stick_byte(double component);

// Stick values to PSP stick bytes (128 centre, up 0): the dead zone's edge maps to 0 and
// full length to 1.
void stick_to_bytes(kelprun::i16 x, kelprun::i16 y, float dead_zone, kelprun::u8& x_byte,
                    kelprun::u8& y_byte);

}  // namespace talvok
