#include "kelprun/runtime.h"
#include "talvok/gpu/gpu_state.h"
