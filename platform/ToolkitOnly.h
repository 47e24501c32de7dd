// The first include of each of the toolkit's class headers. A backend sees,
// of the toolkit, only platform/Backend.h and the system's declarations it
// lists: a native object reaches its toolkit object through its events
// interface alone. The backends' files are built with PLATFORM_BACKEND
// (platform_backend in platform/CMakeLists.txt), so that a class header
// included there stops the build.
#ifdef PLATFORM_BACKEND
#error "a backend reaches the toolkit only through platform/Backend.h"
#endif
