#pragma once

#include "platform/Component.h"
#include "platform/Native.h"

#include <memory>
#include <string>

// The file dialogs. Execute() shows the dialog modally and is true when the
// user confirmed a file name; FileName() is then that name, in the system's
// narrow encoding of file names.
class TFileDialog : public TComponent {
public:
    enum class Kind { Save, Open };

    TFileDialog(TForm* owner, Kind kind);
    ~TFileDialog() override;

    bool Execute();
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

    Kind DialogKind() const { return kind_; }
    // Without a dot; added to a typed name that has no extension.
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(std::string extension) { defaultExt_ = std::move(extension); }
    // Narrow text: pairs of a name shown to the user and a pattern, separated
    // by '|': "Text files (*.txt)|*.txt|All files|*.*".
    const std::string& Filter() const { return filter_; }
    void SetFilter(std::string filter) { filter_ = std::move(filter); }
    // Only an existing file in an existing folder can be confirmed.
    bool FileMustExist() const { return mustExist_; }
    void SetFileMustExist(bool on) { mustExist_ = on; }

    // For the backend and its tests.
    platform::NativeFileDialog& Native() const { return *native_; }

private:
    std::unique_ptr<platform::NativeFileDialog> native_;
    Kind kind_;
    std::string fileName_;
    std::string defaultExt_;
    std::string filter_;
    bool mustExist_ = false;
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TForm* owner) : TFileDialog(owner, Kind::Save) {}
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TForm* owner) : TFileDialog(owner, Kind::Open) {}
};
