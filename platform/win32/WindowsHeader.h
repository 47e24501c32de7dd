#pragma once

// The system's header as the backend takes it everywhere: without the parts
// it never uses, and without the min and max macros that would hide
// std::min and std::max.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
