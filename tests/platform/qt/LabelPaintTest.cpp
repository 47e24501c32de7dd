#include "platform/Cp932.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "tests/support/qt/Native.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A TLabel paints its own text; it must look exactly like the QLabel it is,
// for every text a clock shows and for ordinary captions.
class LabelPainting : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetFontFace(platform::Cp932FromUtf8("ＭＳ Ｐゴシック"), 12);
        label = new TLabel(&form);
        label->SetBounds(8, 8, 33, 17);
        reference = new QLabel(&platform::qt::Window(form));
        reference->setGeometry(48, 8, 33, 17);
        reference->setAutoFillBackground(true);
        reference->setTextFormat(Qt::PlainText);
    }

    // The first text the two paint differently, or nothing.
    std::string FirstDifference(const std::vector<std::string>& captions)
    {
        for (const std::string& caption : captions) {
            label->SetCaption(caption);
            reference->setText(QString::fromStdU16String(platform::FromCp932(caption)));
            if (sizeToText)
                reference->adjustSize();
            if (platform::qt::Widget(*label).grab().toImage() != reference->grab().toImage())
                return caption;
        }
        return {};
    }

    TForm form;
    TLabel* label = nullptr;
    QLabel* reference = nullptr;
    bool sizeToText = false;
};

std::vector<std::string> Numbers(int count, const char* format)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, format, i);
        texts.emplace_back(text);
    }
    return texts;
}

TEST_F(LabelPainting, ClockTextsLookAsAQLabelPaintsThem)
{
    EXPECT_EQ(FirstDifference(Numbers(1000, "%03d")), "");
    EXPECT_EQ(FirstDifference(Numbers(100, "%02d")), "");
}

TEST_F(LabelPainting, CaptionsLookAsAQLabelPaintsThem)
{
    const std::vector<std::string> captions{"data name",
                                            "Label1",
                                            platform::Cp932FromUtf8("計測～"),
                                            "a caption far too long for the label",
                                            "<b>bold</b>",
                                            "&save",
                                            "two\nlines",
                                            "",
                                            " lead",
                                            "W"};
    EXPECT_EQ(FirstDifference(captions), "");
    // The same with the label sizing itself to its caption, and disabled.
    label->SetAutoSize(true);
    sizeToText = true;
    EXPECT_EQ(FirstDifference(captions), "");
    label->SetEnabled(false);
    reference->setEnabled(false);
    EXPECT_EQ(FirstDifference({"12", "data name"}), "");
}

// A new font is taken at once, not served from glyphs shaped in the old one.
TEST_F(LabelPainting, ANewFontIsPaintedAtOnce)
{
    EXPECT_EQ(FirstDifference({"123"}), "");
    QFont larger = platform::qt::Widget(*label).font();
    larger.setPixelSize(16);
    platform::qt::Widget(*label).setFont(larger);
    reference->setFont(larger);
    EXPECT_EQ(FirstDifference({"123", "456"}), "");
}

}  // namespace
