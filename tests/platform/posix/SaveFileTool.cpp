#include "platform/Exception.h"
#include "platform/FileIo.h"

#include <cstdio>

// One save, as the program makes it, in a process of its own: the file tests
// run it under strace, which shows the order of its system calls and makes
// chosen ones fail or stop the process where it stands.
//   save_file FILE BYTES
// Exits with 0 when saved, 1 with the reason when the save failed.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: save_file FILE BYTES\n", stderr);
        return 2;
    }
    try {
        platform::SaveFile(argv[1], argv[2]);
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
