#include "platform/qt/Modal.h"

#include <QDialog>
#include <utility>

namespace platform::qt {
namespace {

ModalRunner& Runner()
{
    static ModalRunner runner;
    return runner;
}

}  // namespace

ModalRunner SetModalRunner(ModalRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

int RunModal(QDialog& dialog)
{
    return Runner() ? Runner()(dialog) : dialog.exec();
}

}  // namespace platform::qt
