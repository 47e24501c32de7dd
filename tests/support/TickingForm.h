#pragma once

#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// A form whose timer writes the tick count into a label at every tick, as a
// clock does, counting its ticks. Open() lays it out and shows it, the timer
// at a 1 ms interval, not yet enabled; a fixture adds its controls before.
class TickingForm : public ::testing::Test {
protected:
    void Open()
    {
        form.SetBounds(100, 100, 200, 120);
        label->SetBounds(8, 8, 80, 17);
        timer->SetInterval(1);
        timer->OnTimer = [this] {
            ++ticked;
            label->SetCaption(std::to_string(platform::GetTickCount()));
        };
        form.DoCreate();
        driver::Show(form);
    }

    TForm form;
    TLabel* label = new TLabel(&form);
    TTimer* timer = new TTimer(&form);
    int ticked = 0;
};

}  // namespace testing_support
