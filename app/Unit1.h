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
    TLabel* Label1;  // hours
    TLabel* Label2;  // minutes
    TLabel* Label3;  // seconds
    TLabel* Label4;  // milliseconds
    TButton* Button1;  // start / stop
    TTimer* Timer1;
    TButton* Button2;  // init
    TEdit* Edit1;  // data name
    TButton* Button3;  // add
    TListBox* ListBox1;  // the records
    TButton* Button4;  // delete
    TButton* Button5;  // up
    TButton* Button6;  // down
    TLabel* Label5;
    TButton* Button7;  // save
    TButton* Button8;  // load
    TSaveDialog* SaveDialog1;
    TOpenDialog* OpenDialog1;
    TButton* Button9;  // clear

    void FormCreate();
    void Button1Click();
    void Timer1Timer();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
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
