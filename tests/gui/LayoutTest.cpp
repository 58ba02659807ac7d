// The window at the font the platform gives it: every caption whole, the field
// grid's three columns without a scroll bar, no control over another. Runs
// offscreen and, as e2e_layout, on a real X display.
#include "FormFixture.h"

#include "clx/DBCtrls.h"
#include "clx/DBGrids.h"
#include "clx/ExtCtrls.h"
#include "clx/Grids.h"
#include "clx/StdCtrls.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTableView>

namespace {

using LayoutTest = FormTest;

// How much of a caption's text its control leaves room for.
int CaptionRoom(QWidget *widget)
{
    // A button's frame takes part of its width, so the style is asked for the rectangle that
    // remains for the contents. The option carries the widget's state, font and text because the
    // style works from the option.
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    // The indicator and its gap take up room to the left of a radio button's text, and the style
    // knows how much.
    if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio).width();
    }
    // Labels come here; only a frame or margins of their own would reduce the width.
    return widget->contentsRect().width();
}

TEST_F(LayoutTest, EveryCaptionShowsWhole)
{
    // Pairs each widget with its caption so that one loop can measure labels, buttons and radio
    // buttons alike.
    std::vector<std::pair<QWidget *, QString>> captions;
    for (clx::TLabel *label : {Form()->Label1, Form()->Label2, Form()->Label3})
        captions.emplace_back(label->Widget(), label->Caption());
    for (clx::TButton *button : {Form()->Button1, Form()->Button2, Form()->Button3, Form()->Button4})
        captions.emplace_back(button->Widget(), button->Caption());
    for (clx::TRadioGroup *group : {Form()->Linguagem, Form()->RadioGroup2}) {
        auto *box = static_cast<QGroupBox *>(group->Widget());
        // The title is drawn after a margin on either side.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()) + 16, box->width()) << box->title().toStdString();
        for (QRadioButton *radio : box->findChildren<QRadioButton *>()) {
            captions.emplace_back(radio, radio->text());
            EXPECT_TRUE(box->contentsRect().contains(radio->geometry())) << radio->text().toStdString();
            // A radio button lower than its indicator would show a cut circle even if the text
            // fitted.
            EXPECT_GE(radio->height(), radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, radio))
                << radio->text().toStdString();
        }
    }
    for (const auto &[widget, caption] : captions) {
        // The text is measured in the widget's own font, the one it is drawn with.
        EXPECT_LE(widget->fontMetrics().horizontalAdvance(caption), CaptionRoom(widget))
            << '"' << caption.toStdString() << "\" in " << widget->width() << " pixels";
        EXPECT_GE(widget->height(), widget->fontMetrics().height()) << caption.toStdString();
    }
    // Edit boxes also draw a frame, so they need 4 pixels beyond the line height.
    for (QWidget *box : {Form()->EBancodeDados->Widget(), Form()->ComboBox1->Widget(), Form()->Edit2->Widget()})
        EXPECT_GE(box->height(), box->fontMetrics().height() + 4) << box->metaObject()->className();
}

TEST_F(LayoutTest, FieldGridShowsItsThreeColumnsWithoutAScrollBar)
{
    QTableView *view = Form()->StringGrid1->View();
    QApplication::processEvents();
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    // The three column widths add up to 268 pixels. A hidden scroll bar alone would not prove that
    // they fit, as it could also be switched off.
    EXPECT_LE(140 + 64 + 64, view->viewport()->width());
}

TEST_F(LayoutTest, NoControlOverlapsAnother)
{
    std::vector<QWidget *> shown;
    // Only direct children are compared, as radio buttons and grid viewports lie inside their
    // parents by design.
    for (QWidget *child : Form()->Widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            shown.push_back(child);
    // The stored form places 18 controls, and Memo1 and Edit4 are invisible, which leaves 16.
    EXPECT_EQ(shown.size(), 16u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(Form()->Widget()->rect().contains(shown[i]->geometry())) << shown[i]->metaObject()->className();
        // Starting at i + 1 compares each pair once and no control with itself. Controls that
        // merely touch don't intersect.
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->metaObject()->className() << " " << shown[j]->metaObject()->className();
    }
}

} // namespace
