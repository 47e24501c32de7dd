/*
 * Initializes the application, then sets its title, version details and icon, taking names and
 * version from constants.
 */
#include "app/Startup.h"

#include "app/Version.h"
#include "platform/Application.h"

void SetUpApplication(TApplication& application)
{
    application.Initialize();
    application.SetTitle(version::kProductName);
    application.SetVersionInfo(version::kProductName, version::kVersion, version::kDesktopId);
    application.SetIcon("ketralune");
}
