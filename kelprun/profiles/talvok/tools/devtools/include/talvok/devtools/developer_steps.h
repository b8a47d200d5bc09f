#pragma once

namespace talvok {

// Reads the developer switches (with TALVOK_DEV starting with 1) of the frame-end steps that
// read or write the fighters' records, and installs those steps: the object log, infinite
// spirit and the fighter pokes.
void install_developer_steps();
// Closes the object log; the steps stay installed but have nothing more to write.
void stop_developer_steps();

}  // namespace talvok
