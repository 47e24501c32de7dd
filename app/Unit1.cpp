/*
 * Runs the stopwatch window: the constructor builds the controls and wires their events, and the
 * handlers turn clicks and timer ticks into changes of the clock, the record list and the buttons.
 * A tick advances counter_, and ShowTime formats it into four labels; adding a record reads the
 * time back from those labels, not from the counter. The caption of Button1 carries the run state,
 * so it must hold a start or stop caption before a click can have any effect. Changes to the list
 * are followed by Apply, which switches the list buttons from rules computed in records.
 */
#include "app/Unit1.h"

#include "clock/RunControl.h"
#include "platform/Application.h"
#include "platform/Cp932.h"
#include "platform/TickCount.h"

// Null until CreateForm(Form1) has made the window, so nothing may go through it earlier.
TForm1* Form1 = nullptr;

namespace {

// Filters are pairs of description and pattern, split by bars. The literals are UTF-8 and are
// converted to code page 932 where the dialogs receive them.
const char kSaveFilter[] = "テキストファイル(*.txt)|*.txt|全てのファイル(*.*)|*.*";
const char kOpenFilter[] = "テキストファイル(*.txt)|*.txt|すべてのファイル(*.*)|*.*";

}  // namespace

TForm1::TForm1()
{
    SetCaption("Ketralune");
    SetBounds(192, 103, 240, 210);
    SetBorderWidth(1);
    SetFontFace(platform::Cp932FromUtf8("ＭＳ Ｐゴシック"), 12);
    SetIcon("ketralune");
    OnCreate = [this] { FormCreate(); };

    // The layout: left, top, width and height in the client area; caption
    // as loaded; enabled; tab order; click handler.
    Label1 = CreateLabel(8, 8, 33, 17, "Label1");
    Label2 = CreateLabel(48, 8, 33, 17, "Label2");
    Label3 = CreateLabel(88, 8, 33, 17, "Label3");
    Label4 = CreateLabel(128, 8, 33, 17, "Label4");
    Button1 = CreateButton(168, 8, 57, 17, "Button1", true, 0, &TForm1::Button1Click);
    Timer1 = new TTimer(this);
    // Off until Button1Click starts the clock, so no tick reaches counter_ while it stands.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1);
    // Its ticks only bring the display up to date, and each one accounts for
    // all the time since the last: it may rest while nobody can see it.
    Timer1->SetPausedWhileHidden(true);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    // Buttons created disabled have nothing to act on yet: no time to reset, no record to delete,
    // move, save or clear. Button1Click switches init on at a stop, and Apply switches the list's
    // buttons.
    Button2 = CreateButton(168, 24, 57, 17, "init", false, 1, &TForm1::Button2Click);
    Edit1 = new TEdit(this);
    Edit1->SetBounds(3, 48, 222, 20);
    Edit1->SetText("Edit1");
    Edit1->SetMaxLength(20);
    Edit1->SetTabOrder(2);
    Button3 = CreateButton(3, 72, 57, 17, "add", true, 3, &TForm1::Button3Click);
    ListBox1 = new TListBox(this);
    ListBox1->SetBounds(3, 104, 223, 73);
    ListBox1->SetItemHeight(12);
    ListBox1->SetTabOrder(4);
    Button4 = CreateButton(59, 72, 57, 17, "delete", false, 5, &TForm1::Button4Click);
    Button5 = CreateButton(115, 72, 54, 17, "up", false, 6, &TForm1::Button5Click);
    Button6 = CreateButton(168, 72, 57, 17, "down", false, 7, &TForm1::Button6Click);
    Label5 = CreateLabel(8, 32, 53, 12, "data name");
    Label5->SetAutoSize(true);
    Button7 = CreateButton(3, 88, 57, 17, "save", false, 8, &TForm1::Button7Click);
    Button8 = CreateButton(59, 88, 57, 17, "load", true, 9, &TForm1::Button8Click);
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetDefaultExt("txt");
    SaveDialog1->SetFilter(platform::Cp932FromUtf8(kSaveFilter));
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetDefaultExt("txt");
    OpenDialog1->SetFilter(platform::Cp932FromUtf8(kOpenFilter));
    OpenDialog1->SetFileMustExist(true);
    Button9 = CreateButton(115, 88, 57, 17, "clear", false, 10, &TForm1::Button9Click);

    // Screen readers read a time label's text on demand, so the labels keep
    // it as their name and say in their description which part they show.
    Label1->SetAccessibleDescription("hours");
    Label2->SetAccessibleDescription("minutes");
    Label3->SetAccessibleDescription("seconds");
    Label4->SetAccessibleDescription("milliseconds");
    Label5->SetFocusControl(Edit1);
    ListBox1->SetAccessibleName("records");

    counter_.Zero();
}

TLabel* TForm1::CreateLabel(int left, int top, int width, int height, const char* caption)
{
    auto* label = new TLabel(this);
    label->SetBounds(left, top, width, height);
    label->SetCaption(caption);
    return label;
}

TButton* TForm1::CreateButton(int left, int top, int width, int height, const char* caption, bool enabled, int tabOrder,
                              void (TForm1::*handler)())
{
    auto* button = new TButton(this);
    button->SetBounds(left, top, width, height);
    button->SetCaption(caption);
    button->SetEnabled(enabled);
    button->SetTabOrder(tabOrder);
    // The member pointer is captured by value, so one helper serves every button; the call runs on
    // this form.
    button->OnClick = [this, handler] { (this->*handler)(); };
    return button;
}

void TForm1::FormCreate()
{
    try {
        ShowTime();
        // Replaces the caption "Button1" from the constructor; Button1Click picks its command from
        // this text.
        Button1->SetCaption(std::string(stopwatch::kStartCaption));
        Edit1->SetText("");
        ListBox1->Clear();
        Button4->SetEnabled(false);
        Button5->SetEnabled(false);
        Button6->SetEnabled(false);
    } catch (...) {
        Application->Terminate();
    }
}

// All four texts come from one Format call on one Time value, so the labels agree with each other.
// Button3Click builds records from them, so whatever changes the time must call this afterwards.
void TForm1::ShowTime()
{
    const stopwatch::DisplayTexts texts = stopwatch::Format(counter_.Time);
    Label1->SetCaption(texts.Hours);
    Label2->SetCaption(texts.Minutes);
    Label3->SetCaption(texts.Seconds);
    Label4->SetCaption(texts.Milliseconds);
}

void TForm1::Timer1Timer()
{
    // Tick comes first: in the other order the labels would show the time of the previous tick.
    counter_.Tick(platform::GetTickCount());
    ShowTime();
}

void TForm1::Button1Click()
{
    try {
        switch (stopwatch::CommandFor(Button1->Caption())) {
        case stopwatch::RunCommand::Start:
            Timer1->SetEnabled(true);
            // With init disabled, a click cannot zero the counter between ticks.
            Button2->SetEnabled(false);
            Button1->SetCaption(std::string(stopwatch::kStopCaption));
            counter_.Start(platform::GetTickCount());
            break;
        case stopwatch::RunCommand::Stop:
            // Stopping takes no tick of its own and leaves counter_ alone, so the labels keep the
            // last time shown.
            Timer1->SetEnabled(false);
            Button2->SetEnabled(true);
            Button1->SetCaption(std::string(stopwatch::kStartCaption));
            break;
        case stopwatch::RunCommand::None:
            break;
        }
    } catch (...) {
    }
}

void TForm1::Button2Click()
{
    try {
        counter_.Zero();
        ShowTime();
        Button2->SetEnabled(false);
        // The button just pressed is now disabled, so the focus moves to start, the next useful
        // control.
        Button1->SetFocus();
    } catch (...) {
        // Leave init on offer, so that it can be pressed once more.
        Button2->SetEnabled(true);
    }
}

void TForm1::Apply(const records::Availability& availability)
{
    const std::pair<const std::optional<bool>&, TButton*> switches[] = {
        {availability.Delete, Button4}, {availability.Up, Button5},    {availability.Down, Button6},
        {availability.Save, Button7},   {availability.Clear, Button9},
    };
    // An empty optional means "leave the button as it is", which differs from false. With Delete
    // true, Up false and the rest empty, Button4 goes on, Button5 goes off and the other three
    // keep their state.
    for (const auto& [on, button] : switches)
        if (on)
            button->SetEnabled(*on);
}

void TForm1::Button3Click()
{
    try {
        const std::string name = Edit1->Text();
        if (name.empty()) {
            ShowMessage("please input data name");
            return;
        }
        // With labels 00, 01, 05 and 250 and the name "lap 1", the entry is "00:01:05:250 lap 1".
        std::string entry = records::MakeEntry(Label1->Caption(), Label2->Caption(), Label3->Caption(),
                                               Label4->Caption(), name);
        // The name checked is the one read back from the finished entry, not the raw field text. A
        // duplicate returns before the list or the field is touched, so the user can edit the name
        // and try again.
        if (records::ContainsDataName(ListBox1->Items().Lines(), records::DataName(entry))) {
            ShowMessage("already existing int list");
            return;
        }
        ListBox1->Items().Add(std::move(entry));
        Apply(records::AfterAdd(ListBox1->Items().Count()));
        // The field takes the focus before it is emptied: a screen reader
        // takes a text change in a field for the focus moving there, and then
        // ignores the focus event as already known.
        Edit1->SetFocus();
        Edit1->Clear();
    } catch (...) {
    }
}

void TForm1::Button4Click()
{
    const int selected = ListBox1->ItemIndex();
    if (selected < 0)
        return;
    try {
        ListBox1->Items().Delete(selected);
    } catch (...) {
    }
    // Counted after the attempt, outside the try, so it holds whether or not the removal
    // succeeded.
    const int count = ListBox1->Items().Count();
    Apply(records::AfterDelete(count));
    if (count == 0)
        Edit1->SetFocus();
}

// The target is the record's final index, counted with the record already taken out. In A, B, C
// with B selected at 1, target 2 removes B, leaving A, C, and inserts at 2, giving A, C, B; target
// 0 gives B, A, C.
void TForm1::MoveSelected(std::optional<int> target)
{
    if (!target)
        return;
    try {
        const int selected = ListBox1->ItemIndex();
        // The text is copied out before Delete removes the line it came from.
        std::string entry = ListBox1->Items().Strings(selected);
        ListBox1->Items().Delete(selected);
        ListBox1->Items().Insert(*target, std::move(entry));
        // Selecting the record at its new place lets repeated presses carry the same one further.
        ListBox1->SetItemIndex(*target);
    } catch (...) {
    }
}

void TForm1::Button5Click()
{
    // No selection test here: an empty target is what tells MoveSelected that there is no move to
    // make.
    MoveSelected(records::MoveUpTarget(ListBox1->ItemIndex(), ListBox1->Items().Count()));
}

void TForm1::Button6Click()
{
    MoveSelected(records::MoveDownTarget(ListBox1->ItemIndex(), ListBox1->Items().Count()));
}

void TForm1::Button7Click()
{
    try {
        // A cancelled dialog ends here quietly; FileName is read only once the dialog has been
        // accepted.
        if (!SaveDialog1->Execute() || SaveDialog1->FileName().empty())
            return;
        ListBox1->Items().SaveToFile(SaveDialog1->FileName());
    } catch (...) {
        ShowMessage("saving failed");
    }
}

void TForm1::Button8Click()
{
    try {
        if (!OpenDialog1->Execute() || OpenDialog1->FileName().empty())
            return;
        ListBox1->Items().LoadFromFile(OpenDialog1->FileName());
        // Reached only when the load succeeded; after a failure the buttons keep their earlier
        // state.
        Apply(records::AfterLoad(ListBox1->Items().Count()));
    } catch (...) {
        ShowMessage("loading failed");
    }
}

void TForm1::Button9Click()
{
    ListBox1->Clear();
    // No count is passed, since the list is known to be empty once Clear has returned.
    Apply(records::AfterClear());
}
