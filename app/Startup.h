#pragma once

class TApplication;

// What start-up does to the application object before the window exists:
// the title that captions every Message, and what the desktop is told.
void SetUpApplication(TApplication& application);
