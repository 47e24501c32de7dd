// What a screen reader is told of each kind of control through the system's
// accessibility (MSAA), beyond the names the shared tests read: the role of
// its kind, the same words from another process, the system's own answers
// where the toolkit has none, and an object that outlives its control.
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "tests/support/win32/Native.h"
#include "tests/platform/win32/OutsideReader.h"
#include "tests/support/Driver.h"

#include <ole2.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::win32::Handle;

// The control's client object as a reader on the window's own thread gets it.
IAccessible* ObjectOf(const TControl& control)
{
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(Handle(control), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(&object));
    return object;
}

VARIANT Self()
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

class Accessible : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(100, 100, 260, 200);
        label->SetBounds(8, 8, 80, 17);
        label->SetCaption("data name");
        label->SetFocusControl(edit);
        edit->SetBounds(8, 30, 200, 20);
        edit->SetTabOrder(0);
        button->SetBounds(8, 56, 60, 20);
        button->SetCaption("add");
        button->SetTabOrder(1);
        list->SetBounds(8, 80, 200, 60);
        list->SetItemHeight(12);
        list->SetTabOrder(2);
        list->SetAccessibleName("records");
        form.DoCreate();
        driver::Show(form);
    }

    TForm form;
    TLabel* label = new TLabel(&form);
    TEdit* edit = new TEdit(&form);
    TButton* button = new TButton(&form);
    TListBox* list = new TListBox(&form);
};

// The roles come from the system's standard objects for each class. Where
// the system has none for a class it answers "client" (wine's for static
// text, buttons and lists), and nothing of that role can be checked here.
TEST_F(Accessible, EachControlHasTheRoleOfItsKind)
{
    const struct {
        const char* kind;
        TControl* control;
        long role;
    } kinds[] = {
        {"label", label, ROLE_SYSTEM_STATICTEXT},
        {"field", edit, ROLE_SYSTEM_TEXT},
        {"button", button, ROLE_SYSTEM_PUSHBUTTON},
        {"list", list, ROLE_SYSTEM_LIST},
    };
    std::vector<std::string> unanswered;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        IAccessible* object = ObjectOf(*k.control);
        ASSERT_NE(object, nullptr);
        VARIANT role;
        VariantInit(&role);
        EXPECT_EQ(object->get_accRole(Self(), &role), S_OK);
        object->Release();
        ASSERT_EQ(role.vt, VT_I4);
        if (role.lVal == ROLE_SYSTEM_CLIENT) {
            unanswered.push_back(k.kind);
            continue;
        }
        EXPECT_EQ(role.lVal, k.role);
    }
    EXPECT_LT(unanswered.size(), std::size(kinds)) << "the system answered no role of a class";
    for (const std::string& kind : unanswered)
        RecordProperty("role_not_answered_by_the_system_" + kind, "client");
}

// A reader in another process gets the same words: the list's name, the
// field's label, the label's own text.
TEST_F(Accessible, AnotherProgramIsToldTheSameNames)
{
    EXPECT_EQ(testing_support::ReadFromOutside("name", Handle(*list)), std::vector<std::string>{"name records"});
    EXPECT_EQ(testing_support::ReadFromOutside("name", Handle(*edit)), std::vector<std::string>{"name data name"});
    label->SetCaption("01");
    EXPECT_EQ(testing_support::ReadFromOutside("name", Handle(*label)), std::vector<std::string>{"name 01"});
}

// The list's name is the list's own: a row asked for by its child id is
// called what the system calls it (its text, where the system has rows as
// children), never "records".
TEST_F(Accessible, ARowIsNotCalledByTheListsName)
{
    list->Items().Assign({"00:00:01:000 lap", "00:00:02:000 split"});
    IAccessible* object = ObjectOf(*list);
    ASSERT_NE(object, nullptr);
    for (const long id : {1L, 2L}) {
        SCOPED_TRACE(id);
        VARIANT row;
        VariantInit(&row);
        row.vt = VT_I4;
        row.lVal = id;
        BSTR name = nullptr;
        const HRESULT result = object->get_accName(row, &name);
        if (result == S_OK) {
            EXPECT_NE(std::wstring(name ? name : L""), L"records");
        }
        SysFreeString(name);
    }
    object->Release();
}

// What the toolkit does not say is the system's: the field's value is its
// text, a control with no description has none, a button is called by its
// caption.
TEST_F(Accessible, WhatTheToolkitDoesNotSayTheSystemAnswers)
{
    edit->SetText("lap 1");
    IAccessible* field = ObjectOf(*edit);
    ASSERT_NE(field, nullptr);
    BSTR value = nullptr;
    EXPECT_EQ(field->get_accValue(Self(), &value), S_OK);
    EXPECT_EQ(std::wstring(value ? value : L""), L"lap 1");
    SysFreeString(value);
    field->Release();

    EXPECT_EQ(driver::AccessibleDescription(*button), "");
    EXPECT_EQ(driver::AccessibleName(*button), "add");
}

// A reader may keep an object after its control has gone: it is then told
// nothing of the control, and nothing breaks.
TEST_F(Accessible, AnObjectKeptAfterItsControlHasGoneTellsNothing)
{
    label->SetAccessibleDescription("hours");
    IAccessible* object = ObjectOf(*label);
    ASSERT_NE(object, nullptr);
    delete label;
    label = nullptr;
    BSTR name = nullptr;
    BSTR description = nullptr;
    EXPECT_NE(object->get_accName(Self(), &name), S_OK);
    EXPECT_NE(object->get_accDescription(Self(), &description), S_OK);
    EXPECT_EQ(std::wstring(description ? description : L""), L"");
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
}

}  // namespace
