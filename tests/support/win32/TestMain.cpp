#include "platform/Application.h"

#include <gtest/gtest.h>

// The window tests run on the application object, as the program does; its
// title captions every box.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle("Ketralune");
    return RUN_ALL_TESTS();
}
