// What a screen reader, or any client of the system's accessibility (MSAA),
// is told of a control: the system's standard object for its class answers
// everything (role, state, value, the rows of a list, where it is), except a
// name and a description the toolkit gave, which the standard controls
// have no place for. The object lives on the window's thread; a reader in
// another process reaches it through COM, which brings every call here.
#include "platform/win32/Control.h"
#include "platform/win32/Library.h"

#include <ole2.h>
#include <oleacc.h>

#include <optional>
#include <string>

namespace platform::win32 {
namespace {

// COM and the system's accessibility are loaded when a screen reader first
// asks: a program that no reader asks does not load them as it starts.
struct Ole {
    decltype(&CreateStdAccessibleObject) createStandardObject;
    decltype(&LresultFromObject) resultFromObject;
    decltype(&SysAllocStringLen) allocString;
};

const Ole* LoadOle()
{
    static const std::optional<Ole> ole = []() -> std::optional<Ole> {
        HMODULE com = LoadLibraryW(L"ole32.dll");
        HMODULE accessibility = LoadLibraryW(L"oleacc.dll");
        HMODULE automation = LoadLibraryW(L"oleaut32.dll");
        const auto initialize = FindFunction<decltype(&CoInitializeEx)>(com, "CoInitializeEx");
        const Ole found{FindFunction<decltype(&CreateStdAccessibleObject)>(accessibility, "CreateStdAccessibleObject"),
                        FindFunction<decltype(&LresultFromObject)>(accessibility, "LresultFromObject"),
                        FindFunction<decltype(&SysAllocStringLen)>(automation, "SysAllocStringLen")};
        if (!initialize || !found.createStandardObject || !found.resultFromObject || !found.allocString)
            return std::nullopt;
        // A reader in another process calls the objects through COM on this
        // thread, the windows' own, between its messages: a single-threaded
        // apartment, kept for the program's life.
        const HRESULT result = initialize(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(result) && result != RPC_E_CHANGED_MODE)
            return std::nullopt;
        return found;
    }();
    return ole ? &*ole : nullptr;
}

bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// A string for the caller, who frees it.
HRESULT Give(const std::u16string& text, BSTR* out)
{
    *out = LoadOle()->allocString(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

class AccessibleControl final : public IAccessible {
public:
    AccessibleControl(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}

    // IUnknown. What it does not have itself (the list of children as an
    // enumeration, the window it belongs to) the standard object has.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return standard_->QueryInterface(id, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: the standard object's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override
    {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, badArgument);
    }

    // IAccessible: the two answers of its own, for the control itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        if (IsSelf(child))
            if (const ChildWindow* own = ChildWindow::Of(window_))
                if (const auto words = own->AccessibleName())
                    return Give(*words, name);
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!description)
            return E_POINTER;
        if (IsSelf(child))
            if (const ChildWindow* own = ChildWindow::Of(window_))
                if (const auto words = own->AccessibleDescription())
                    return Give(*words, description);
        return standard_->get_accDescription(child, description);
    }

    // The rest as the system has it for the control's class.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    ~AccessibleControl() { standard_->Release(); }

    LONG references_ = 1;
    // Only the handle: a reader may hold the object after the control has
    // gone, and then gets the standard object's answers for a window that
    // is no more.
    HWND window_;
    IAccessible* standard_;
};

}  // namespace

LRESULT AccessibleObject(HWND child, WPARAM wParam)
{
    const Ole* ole = LoadOle();
    if (!ole)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(ole->createStandardObject(child, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard)))
        || !standard)
        return 0;
    auto* object = new AccessibleControl(child, standard);
    const LRESULT answer = ole->resultFromObject(__uuidof(IAccessible), wParam, object);
    object->Release();
    // A failure is a negative HRESULT: the system's own answer then.
    return answer > 0 ? answer : 0;
}

}  // namespace platform::win32
