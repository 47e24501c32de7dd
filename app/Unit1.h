#pragma once

#include "clock/ElapsedCounter.h"
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"
#include "records/RecordList.h"

// The one window: the clock display, its start/stop and init buttons, the
// data name field and the record list with its buttons.
class TForm1 : public TForm {
public:
    TForm1();

    // Components, in the order they are created; the window owns them all.
    // They keep the names of the window's layout table, which the window is
    // built from and checked against; what each is stands beside it (the
    // tests' fixture calls them so).
    TLabel* Label1;  // hours
    TLabel* Label2;  // minutes
    TLabel* Label3;  // seconds
    TLabel* Label4;  // milliseconds
    // Start / stop. Its caption is the run state ("start" while the clock
    // stands, "stop" while it runs: clock/RunControl.h), read by its click,
    // so that what the user sees and what a press does never disagree.
    TButton* Button1;
    TTimer* Timer1;  // the clock's tick
    TButton* Button2;  // init
    TEdit* Edit1;  // data name
    TButton* Button3;  // add
    TListBox* ListBox1;  // the records
    TButton* Button4;  // delete
    TButton* Button5;  // up
    TButton* Button6;  // down
    TLabel* Label5;  // "data name", the field's label
    TButton* Button7;  // save
    TButton* Button8;  // load
    TSaveDialog* SaveDialog1;  // save's
    TOpenDialog* OpenDialog1;  // load's
    TButton* Button9;  // clear

    // The handlers. Where one passes a failure over in silence, it ends
    // there and leaves what it had done so far: no message, nothing undone.
    // A failure of FormCreate ends the application.
    void FormCreate();
    // Start or stop, as Button1's caption says; a failure is passed over.
    void Button1Click();
    // A failure escapes to the exception display; the next tick runs.
    void Timer1Timer();
    // A failure leaves init on offer, to be pressed once more.
    void Button2Click();
    // Add; a failure is passed over.
    void Button3Click();
    // Delete: a failed removal is passed over, and the buttons follow the
    // list as it is.
    void Button4Click();
    // Up and down; past the first test, a failure is passed over.
    void Button5Click();
    void Button6Click();
    // Save and load: a failure shows "saving failed" or "loading failed".
    void Button7Click();
    void Button8Click();
    // Clear; a failure escapes to the exception display.
    void Button9Click();

    const stopwatch::ElapsedCounter& Counter() const { return counter_; }

private:
    TLabel* CreateLabel(int left, int top, int width, int height, const char* caption);
    TButton* CreateButton(int left, int top, int width, int height, const char* caption, bool enabled, int tabOrder,
                          void (TForm1::*handler)());
    void ShowTime();
    void Apply(const records::Availability& availability);
    void MoveSelected(std::optional<int> target);

    stopwatch::ElapsedCounter counter_;
};

extern TForm1* Form1;
