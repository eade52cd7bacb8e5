// The Properties window: opened on demand, it colours the main window.
#include "testapp.h"

#include "tradiogroup.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Goes through the menu action, as a user would, and reads Form2 only after trigger() has
// returned: before the first opening the pointer is still null, so a value fetched earlier would
// be useless to the caller.
TForm2 *OpenProperties()
{
    Form1->N3->trigger();
    return Form2;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a row never
// relies on the colour or checked button an earlier one left. The tests drive the window with real
// clicks and keys, then read the result on Form1, whose colour the radio buttons set.
class TestProperties : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test skips the test function, so no test body goes on to use a
    // main window that did not come up.
    void init() { QVERIFY(ShowProgram()); }
    void cleanup() { StopProgram(); }

    void firstOpening()
    {
        // Has to come before OpenProperties(): it shows that start-up alone does not create the
        // window.
        QCOMPARE(Form2, nullptr);
        TForm2 *properties = OpenProperties();
        QVERIFY(properties != nullptr);
        QVERIFY(properties->isVisible());
        QVERIFY(properties->isWindow());
        QCOMPARE(properties->parent(), Form1);
        QCOMPARE(properties->windowTitle(), QStringLiteral("Свойства"));
        QCOMPARE(properties->RadioGroup1->title(), QStringLiteral("Цвет окна"));
        // QFontInfo gives the size of the font actually matched, not merely the one requested.
        QCOMPARE(QFontInfo(properties->RadioGroup1->font()).pixelSize(), 13);
        QCOMPARE(QFontInfo(properties->RadioButton1->font()).pixelSize(), 11);
        QVERIFY(properties->RadioButton1->isChecked());
        QVERIFY(!properties->RadioButton2->isChecked() && !properties->RadioButton3->isChecked());
        // Activation and focus arrive from the window system through the event loop, so both are
        // polled rather than compared once.
        QTRY_COMPARE(QApplication::activeWindow(), properties);
        QTRY_COMPARE(QApplication::focusWidget(), properties->RadioButton1);
        // Nothing ran while it was built: the main window is as it started.
        QCOMPARE(Form1->Color(), clBtnFace);
        QCOMPARE(properties->pos(), QPoint(422, 131));
        QCOMPARE(properties->Color(), clBtnFace);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<TColor>("colour");
        QTest::addColumn<QColor>("painted");
        // The button column is an object name for findChild(). The painted colour is written out
        // as RGB instead of being converted from the TColor, so a wrong conversion would show even
        // where Color() returns the right value.
        QTest::newRow("Синий") << "RadioButton2" << clBlue << QColor(0, 0, 255);
        QTest::newRow("Желтый") << "RadioButton3" << clYellow << QColor(255, 255, 0);
    }
    void colours()
    {
        QFETCH(QString, button);
        QFETCH(TColor, colour);
        QFETCH(QColor, painted);
        TForm2 *properties = OpenProperties();
        // Taken before the click, since it is the reference both for the Properties window's
        // unchanged background and for the main window's return to grey.
        const QColor startUp = Form1->palette().color(QPalette::Window);
        const QImage ownBefore = properties->grab().toImage();
        auto *radio = properties->findChild<TRadioButton *>(button);
        QTest::mouseClick(radio, Qt::LeftButton, {}, Corner(radio));
        QVERIFY(radio->isChecked());
        QCOMPARE(Form1->Color(), colour);
        QCOMPARE(Form1->palette().color(QPalette::Window), painted);
        QVERIFY(properties->isVisible());
        // The Properties window keeps its own button-face background.
        QCOMPARE(properties->palette().color(QPalette::Window), startUp);
        // The group box starts at (16, 16), so pixel (2, 2) samples the form's own background.
        QCOMPARE(properties->grab().toImage().pixelColor(2, 2), ownBefore.pixelColor(2, 2));

        // "Серый" brings back exactly the start-up colour.
        QTest::mouseClick(properties->RadioButton1, Qt::LeftButton, {},
                          Corner(properties->RadioButton1));
        QCOMPARE(Form1->Color(), clBtnFace);
        QCOMPARE(Form1->palette().color(QPalette::Window), startUp);
    }

    void clickOnTheCheckedButtonDoesNothing()
    {
        TForm2 *properties = OpenProperties();
        QTest::mouseClick(properties->RadioButton2, Qt::LeftButton, {}, QPoint(1, 1));
        // Created after the first click, which did run the handler, so the expected count of 0
        // covers the second click alone.
        QSignalSpy handler(properties->RadioButton2, &TRadioButton::OnClick);
        Form1->SetColor(clYellow); // so that a second write of blue would show
        QTest::mouseClick(properties->RadioButton2, Qt::LeftButton, {},
                          Corner(properties->RadioButton2));
        QCOMPARE(handler.count(), 0);
        QCOMPARE(Form1->Color(), clYellow);
    }

    void ownColourOfTheBlueButton()
    {
        TForm2 *properties = OpenProperties();
        QVERIFY(!properties->RadioButton2->ParentColor());
        // With this set the button fills its own background from its palette, instead of letting
        // the parent's show through.
        QVERIFY(properties->RadioButton2->autoFillBackground());
        QCOMPARE(properties->RadioButton2->palette().color(QPalette::Window),
                 ColorToQColor(clBtnFace));
        QVERIFY(properties->RadioButton1->ParentColor());
    }

    void arrowKeys_data()
    {
        QTest::addColumn<int>("key");
        // The two lists run in parallel: entry n of each holds the focused object and the main
        // window's colour after the same key press.
        QTest::addColumn<QStringList>("focus");
        QTest::addColumn<QList<TColor>>("colours");
        // Starting on RadioButton1, the presses give blue, then yellow, then the frame, which
        // takes the focus and leaves yellow in place, then RadioButton1 and grey again.
        QTest::newRow("Down") << int(Qt::Key_Down)
                              << QStringList{"RadioButton2", "RadioButton3", "RadioGroup1",
                                             "RadioButton1"}
                              << QList<TColor>{clBlue, clYellow, clYellow, clBtnFace};
        QTest::newRow("Up") << int(Qt::Key_Up) << QStringList{"RadioGroup1", "RadioButton3"}
                            << QList<TColor>{clBtnFace, clYellow};
        QTest::newRow("Right") << int(Qt::Key_Right) << QStringList{"RadioButton2", "RadioButton3"}
                               << QList<TColor>{clBlue, clYellow};
        QTest::newRow("Left") << int(Qt::Key_Left) << QStringList{"RadioGroup1", "RadioButton3"}
                              << QList<TColor>{clBtnFace, clYellow};
    }
    void arrowKeys()
    {
        QFETCH(int, key);
        QFETCH(QStringList, focus);
        QFETCH(QList<TColor>, colours);
        TForm2 *properties = OpenProperties();
        // The first key goes to whichever widget has the focus, so the walk must not begin before
        // RadioButton1 holds it.
        QTRY_COMPARE(QApplication::focusWidget(), properties->RadioButton1);
        QSignalSpy handlers[] = {QSignalSpy(properties->RadioButton1, &TRadioButton::OnClick),
                                 QSignalSpy(properties->RadioButton2, &TRadioButton::OnClick),
                                 QSignalSpy(properties->RadioButton3, &TRadioButton::OnClick)};
        int expectedRuns = 0;
        for (int step = 0; step < focus.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCOMPARE(QApplication::focusWidget()->objectName(), focus.at(step));
            QCOMPARE(Form1->Color(), colours.at(step));
            // Landing on the frame checks no button, so it adds no run. For Down the cumulative
            // totals are 1, 2, 2, 3; for Up they are 0, 1. Summing the three spies also catches a
            // handler fired by a button that was left.
            if (focus.at(step) != QLatin1String("RadioGroup1"))
                ++expectedRuns;
            QCOMPARE(handlers[0].count() + handlers[1].count() + handlers[2].count(), expectedRuns);
        }
    }

    void tabStaysOnTheCheckedButton()
    {
        TForm2 *properties = OpenProperties();
        QTRY_COMPARE(QApplication::focusWidget(), properties->RadioButton1);
        // Moves the check off the first button, so that what follows can tell "the checked button"
        // from "the first button".
        QTest::keyClick(properties->RadioButton1, Qt::Key_Down); // Синий
        for (auto modifier : {Qt::NoModifier, Qt::ShiftModifier, Qt::NoModifier}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifier);
            QCOMPARE(QApplication::focusWidget(), properties->RadioButton2);
        }
        // From the frame, Tab goes to the checked button.
        properties->RadioGroup1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(properties->RadioGroup1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), properties->RadioButton2);
        QCOMPARE(Form1->Color(), clBlue);
    }

    // Closing and reopening as such are tested with every secondary window.
    void reopeningKeepsTheChosenColour()
    {
        TForm2 *properties = OpenProperties();
        QTest::mouseClick(properties->RadioButton2, Qt::LeftButton, {}, QPoint(1, 1));
        properties->RadioButton2->setFocus(Qt::OtherFocusReason);
        // Set up after the click and the focus change, so it counts only handler runs caused by
        // closing or reopening.
        QSignalSpy handler(properties->RadioButton2, &TRadioButton::OnClick);
        properties->close();
        QCOMPARE(Form1->Color(), clBlue);

        // Compares pointers: the same object must come back, which also keeps the spy and the
        // checks below valid.
        QCOMPARE(OpenProperties(), properties);
        QVERIFY(properties->RadioButton2->isChecked());
        QCOMPARE(handler.count(), 0);
        QCOMPARE(Form1->Color(), clBlue);
    }

    void scrollBarsBelowTheControlsExtent_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("bars");
        QTest::newRow("roomy") << QSize(300, 200) << false;
        // The extent is the group box's far edge: 16 + 137 = 153 wide and 16 + 105 = 121 high. An
        // exact fit needs no bars; one pixel less in either direction does.
        QTest::newRow("exactly the extent") << QSize(153, 121) << false;
        QTest::newRow("one column less") << QSize(152, 121) << true;
        QTest::newRow("one row less") << QSize(153, 120) << true;
    }
    void scrollBarsBelowTheControlsExtent()
    {
        QFETCH(QSize, client);
        QFETCH(bool, bars);
        TForm2 *properties = OpenProperties();
        auto *area = properties->findChild<QScrollArea *>();
        QVERIFY(area);
        // A scroll area accepts the focus by default, which would add a stop to the keyboard
        // order.
        QCOMPARE(area->focusPolicy(), Qt::NoFocus);
        properties->resize(client);
        QTRY_COMPARE(area->size(), client);
        // Either bar counts, because one bar takes room from the other direction: at 152 by 121
        // the horizontal bar covers part of the height, so a vertical one may follow.
        auto shown = [area] {
            return area->horizontalScrollBar()->isVisible()
                || area->verticalScrollBar()->isVisible();
        };
        QTRY_COMPARE(shown(), bars);
        // Whatever the resize still brings has come by now: a wrong scroll
        // bar too.
        QVERIFY(SettleEvents());
        QCOMPARE(shown(), bars);
        // Growing or shrinking moves no control.
        QCOMPARE(properties->RadioGroup1->geometry(), QRect(16, 16, 137, 105));
        QCOMPARE(properties->RadioButton3->geometry(), QRect(32, 72, 113, 17));
    }
};

DRILL_TEST_MAIN(TestProperties)
#include "tst_properties.moc"
