#include "Startup.h"

#include "Application.h"
#include "Version.h"

void SetUpApplication(TApplication& application)
{
    application.Initialize();
    application.SetTitle(version::kProductName);
    application.SetVersionInfo(version::kProductName, version::kVersion, version::kDesktopId);
    application.SetIcon(QStringLiteral(":/ketralune-32.png"));
}
