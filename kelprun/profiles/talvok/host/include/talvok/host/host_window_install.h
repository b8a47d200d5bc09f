#pragma once

namespace kelprun {
class Runtime;
}

namespace talvok {

// Puts the overlay and the open host window behind the renderer's window calls: the frame
// end's pictures get the overlay and go to host_present, paced on the guest's virtual time.
// Without a window only the overlay is installed (frame dumps with meter shots use it).
void install_host_window(kelprun::Runtime& runtime);

}  // namespace talvok
