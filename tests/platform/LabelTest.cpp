// Labels as their user sees them, through the window driver.
#include "platform/Cp932.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

namespace {

class Labels : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetFontFace(platform::Cp932FromUtf8("ＭＳ Ｐゴシック"), 12);
        label->SetBounds(8, 32, 53, 12);
        form.DoCreate();
        driver::Show(form);
    }

    TForm form;
    TLabel* label = new TLabel(&form);
};

TEST_F(Labels, ShowTheirCaptionInTheirPlace)
{
    label->SetCaption(platform::Cp932FromUtf8("計測 data"));
    EXPECT_EQ(driver::ShownText(*label), platform::Cp932FromUtf8("計測 data"));
    EXPECT_EQ(driver::ShownPlace(*label), (platform::Bounds{8, 32, 53, 12}));
    // A byte that does not decode shows as a character with no narrow form.
    label->SetCaption("a\xff" "b");
    EXPECT_EQ(driver::ShownText(*label), "a?b");
    EXPECT_EQ(label->Caption(), "a\xff" "b");
}

// Sizing itself, a label takes its caption's size at its place, whenever the
// caption changes; switched off, it keeps the size it has.
TEST_F(Labels, SizeThemselvesToTheirCaptionWhenAsked)
{
    label->SetCaption("data name");
    label->SetAutoSize(true);
    const platform::Bounds fitted = driver::ShownPlace(*label);
    EXPECT_EQ(fitted.left, 8);
    EXPECT_EQ(fitted.top, 32);
    EXPECT_NE(fitted, (platform::Bounds{8, 32, 53, 12}));
    EXPECT_GT(fitted.height, 0);

    label->SetCaption("data name, and more");
    const platform::Bounds longer = driver::ShownPlace(*label);
    EXPECT_GT(longer.width, fitted.width);
    EXPECT_EQ(longer.height, fitted.height);
    label->SetCaption("data name");
    EXPECT_EQ(driver::ShownPlace(*label), fitted);

    label->SetAutoSize(false);
    label->SetCaption("data name, and more");
    EXPECT_EQ(driver::ShownPlace(*label), fitted);

    // The width alone right is not the size: the height is fitted too.
    label->SetCaption("data name");
    label->SetBounds(8, 32, fitted.width, fitted.height + 20);
    label->SetAutoSize(true);
    EXPECT_EQ(driver::ShownPlace(*label), fitted);
}

// A screen reader calls a field by the label that names it.
TEST_F(Labels, NameTheFieldTheyAreFor)
{
    auto* edit = new TEdit(&form);
    edit->SetBounds(3, 48, 222, 20);
    label->SetCaption("data name");
    label->SetFocusControl(edit);
    form.DoCreate();
    EXPECT_EQ(driver::AccessibleName(*edit), "data name");
    EXPECT_EQ(driver::AccessibleName(*label), "data name");
    // A name of its own goes before its caption.
    label->SetAccessibleName("hours");
    EXPECT_EQ(driver::AccessibleName(*label), "hours");
}

}  // namespace
