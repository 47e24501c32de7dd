#pragma once

// The window's controls by what they are, for tests and benchmarks alike:
// the window keeps its layout table's names, which say nothing to a reader.

#include "app/Unit1.h"

namespace controls {

inline TLabel& HoursLabel(const TForm1& form)
{
    return *form.Label1;
}
inline TLabel& MinutesLabel(const TForm1& form)
{
    return *form.Label2;
}
inline TLabel& SecondsLabel(const TForm1& form)
{
    return *form.Label3;
}
inline TLabel& MillisecondsLabel(const TForm1& form)
{
    return *form.Label4;
}
inline TButton& StartButton(const TForm1& form)
{
    return *form.Button1;
}
inline TTimer& ClockTimer(const TForm1& form)
{
    return *form.Timer1;
}
inline TButton& InitButton(const TForm1& form)
{
    return *form.Button2;
}
inline TEdit& NameField(const TForm1& form)
{
    return *form.Edit1;
}
inline TButton& AddButton(const TForm1& form)
{
    return *form.Button3;
}
inline TListBox& RecordList(const TForm1& form)
{
    return *form.ListBox1;
}
inline TButton& DeleteButton(const TForm1& form)
{
    return *form.Button4;
}
inline TButton& UpButton(const TForm1& form)
{
    return *form.Button5;
}
inline TButton& DownButton(const TForm1& form)
{
    return *form.Button6;
}
inline TLabel& NameLabel(const TForm1& form)
{
    return *form.Label5;
}
inline TButton& SaveButton(const TForm1& form)
{
    return *form.Button7;
}
inline TButton& LoadButton(const TForm1& form)
{
    return *form.Button8;
}
inline TSaveDialog& SaveDialog(const TForm1& form)
{
    return *form.SaveDialog1;
}
inline TOpenDialog& OpenDialog(const TForm1& form)
{
    return *form.OpenDialog1;
}
inline TButton& ClearButton(const TForm1& form)
{
    return *form.Button9;
}

}  // namespace controls
