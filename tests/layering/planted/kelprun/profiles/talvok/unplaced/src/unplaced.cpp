#include "talvok/gpu/gpu_state.h"
