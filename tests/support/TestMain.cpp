#include "app/Version.h"
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The window tests run on the application object, as the program does; its
// title, the program's name, captions every box. On Linux the widgets are real but drawn nowhere
// (Qt's offscreen platform), set before the Qt application exists and before
// test discovery runs this binary. KETRALUNE_TEST_QPA names another platform
// for a whole run (scripts/test's wayland stage: a compositor of its own),
// over the offscreen one each test is given.
int main(int argc, char** argv)
{
#ifndef _WIN32
    if (const char* platform = std::getenv("KETRALUNE_TEST_QPA"); platform && *platform)
        setenv("QT_QPA_PLATFORM", platform, 1);
    else
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle(version::kProductName);
    return RUN_ALL_TESTS();
}
