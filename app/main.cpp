/*
 * Returns 1 with a message if the display check fails, before any application object exists; an
 * Exception from set-up, window creation or the loop is shown and still returns 0.
 */
#include "app/Startup.h"
#include "app/Unit1.h"
#include "platform/Application.h"
#include "platform/Exception.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto problem = platform::DisplayProblem("ketralune")) {
        std::fprintf(stderr, "ketralune: %s\n", problem->c_str());
        return 1;
    }
    TApplication application(argc, argv);
    try {
        SetUpApplication(application);
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
