#pragma once

namespace talvok {

// Reads the developer switches (with TALVOK_DEV starting with 1) of the frame-end steps that
// read or write the fighters' records, and installs those steps: the object log (step 9),
// infinite spirit (step 13) and the fighter pokes (step 14).
void install_developer_steps();
// Closes the object log; the steps stay installed but have nothing more to write.
void stop_developer_steps();

}  // namespace talvok
