#pragma once

// The backend's object behind each toolkit object: a Qt widget on Linux, a
// window of the system on Windows. Each backend defines these in its own
// folder (platform/qt, platform/win32); the application never sees inside.
namespace platform {

class NativeApplication;
class NativeForm;
class NativeControl;
class NativeTimer;
class NativeFileDialog;

}  // namespace platform
