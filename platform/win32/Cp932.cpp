// Placeholder until the Windows implementation lands.
#include "platform/Cp932.h"
