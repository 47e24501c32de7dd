// Placeholder until the Windows implementation lands.
#include "platform/Memory.h"
