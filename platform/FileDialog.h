#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Component.h"
#include "platform/Form.h"

#include <string>
#include <vector>

namespace platform {

// "name|pattern|name|pattern", patterns separated by ';', into pairs; a name
// without a pattern is dropped.
std::vector<FileFilter> ParseFilter(std::u16string_view filter);

}  // namespace platform

// The file dialogs. Execute() shows the dialog modally and is true when the
// user confirmed a file name; FileName() is then that name, as
// platform/FileIo.h takes file names. A dialog that cannot be shown throws
// Exception.
class TFileDialog : public TComponent {
public:
    bool Execute();
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

    bool Saves() const { return save_; }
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

protected:
    TFileDialog(TForm* owner, bool save) : TComponent(owner), save_(save) {}

private:
    bool save_;
    std::string fileName_;
    std::string defaultExt_;
    std::string filter_;
    bool mustExist_ = false;
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TForm* owner) : TFileDialog(owner, true) {}
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TForm* owner) : TFileDialog(owner, false) {}
};
