// Placeholder until the Windows implementation lands.
#include "platform/FileIo.h"
