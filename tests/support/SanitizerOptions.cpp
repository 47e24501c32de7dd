// What the sanitizers do on a finding, for every program of a sanitizer or
// fuzz build (the tests, the tools they start, the fuzz targets), however it
// is started: stop at once with a stack, and leaks count. The sanitizers
// read these before their own environment variables, which still override
// them for a run.

#ifndef KETRALUNE_LSAN_SUPPRESSIONS
#error "KETRALUNE_LSAN_SUPPRESSIONS names the leak suppressions file"
#endif

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// Allocations system libraries keep for the life of the process.
__attribute__((visibility("default"), used)) const char* __lsan_default_options()
{
    return "suppressions=" KETRALUNE_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// Libraries stay loaded to the end. The leak check runs at exit; what a
// library unloaded before then allocated is found with no name to it (an
// "unknown module"), so that no suppression can meet it and no stack tells
// whose it was. Qt's Wayland EGL integration unloads Mesa's driver so, after
// a 128-byte allocation the driver never frees.
__attribute__((visibility("default"), used)) int dlclose(void*)
{
    return 0;
}
}
