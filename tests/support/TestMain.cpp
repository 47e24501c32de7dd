#include "platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Widget tests run real widgets without a screen. Set before the Qt
// application exists, and before test discovery runs this binary.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle("Ketralune");
    return RUN_ALL_TESTS();
}
