// Every control shows where the keyboard focus is, from the first moment, and
// the Properties frame is drawn with the window's colour inside.
#include "testapp.h"

#include <QImage>

namespace {

// The control as drawn inside its window, its surroundings included.
QImage Look(QWidget *control)
{
    // Grabbing the window rather than the control brings in what lies behind and around it. The
    // margin of 2 pixels on each side catches a mark drawn just outside: a control of 89 by 33
    // gives a picture of 93 by 37.
    QWidget *window = control->window();
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->grab(area.adjusted(-2, -2, 2, 2)).toImage();
}

QWidget *Control(const QString &window, const QString &name)
{
    // Any name other than "Form1" means Form2, which has to be open by then. The cast gives both
    // branches a common type. An unknown control name yields null, which the caller checks.
    QWidget *form = window == QLatin1String("Form1") ? static_cast<QWidget *>(Form1) : Form2;
    return form->findChild<QWidget *>(name);
}

} // namespace

// The tests compare pictures taken with and without the focus, so they require a visible
// difference but do not prescribe what the mark looks like.
class TestFocusIndicator : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(ShowProgram()); }
    void cleanup() { StopProgram(); }

    // The first focus at start-up comes without any key press: it must be
    // seen all the same.
    void theFirstFocusIsSeen()
    {
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        const QImage focused = Look(Form1->Button1);
        // The picture with the focus has to be taken before this line moves it away.
        Form1->Button2->setFocus(Qt::OtherFocusReason);
        QVERIFY2(Look(Form1->Button1) != focused, "the start-up focus leaves no mark");
    }

    void eachControlShowsIt_data()
    {
        // Controls are given by name, not by pointer, because init() builds new windows for each
        // row.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("elsewhere");
        QTest::newRow("Ответить") << "Form1"
                                  << "Button1"
                                  << "Button2";
        QTest::newRow("Обнулить") << "Form1"
                                  << "Button2"
                                  << "Button1";
        QTest::newRow("answer box") << "Form1"
                                    << "Edit1"
                                    << "Button1";
        QTest::newRow("Умножение") << "Form1"
                                   << "RadioButton1"
                                   << "Button1";
        QTest::newRow("Деление") << "Form1"
                                 << "RadioButton2"
                                 << "Button1";
        QTest::newRow("credit line") << "Form1"
                                     << "StaticText1"
                                     << "Button1";
        // The frame takes the focus itself, so it has a row of its own and also serves as the
        // other place for the buttons inside it.
        QTest::newRow("frame Цвет окна") << "Form2"
                                         << "RadioGroup1"
                                         << "RadioButton1";
        QTest::newRow("Серый") << "Form2"
                               << "RadioButton1"
                               << "RadioGroup1";
        QTest::newRow("Синий") << "Form2"
                               << "RadioButton2"
                               << "RadioGroup1";
        QTest::newRow("Желтый") << "Form2"
                                << "RadioButton3"
                                << "RadioGroup1";
    }
    void eachControlShowsIt()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, elsewhere);
        // Form2 is null until N3Click opens it. Waiting for its first focus keeps that change from
        // falling between the pictures below.
        if (window == QLatin1String("Form2")) {
            Form1->N3Click();
            QTRY_COMPARE(QApplication::focusWidget(), Form2->RadioButton1);
        }
        QWidget *shown = Control(window, control);
        QWidget *other = Control(window, elsewhere);
        QVERIFY(shown != nullptr && other != nullptr);
        // The focus is parked elsewhere first: Button1 holds it from start-up, so in its row the
        // picture meant to be without a mark would otherwise contain one.
        other->setFocus(Qt::OtherFocusReason);
        const QImage without = Look(shown);
        // This reason is not a keyboard one, so a mark that appears only after Tab has been
        // pressed does not satisfy the test.
        shown->setFocus(Qt::OtherFocusReason);
        // Tells a control that never got the focus from one that got it and shows nothing.
        QVERIFY(shown->hasFocus());
        const QImage with = Look(shown);
        QVERIFY2(with != without, "the focus leaves no mark");
        // Once the focus has gone, the control looks as before.
        other->setFocus(Qt::OtherFocusReason);
        QCOMPARE(Look(shown), without);
    }

    void theFrameTakesTheWindowsColour_data()
    {
        QTest::addColumn<TColor>("colour");
        QTest::newRow("grey") << clBtnFace;
        QTest::newRow("blue") << clBlue;
        QTest::newRow("yellow") << clYellow;
    }
    void theFrameTakesTheWindowsColour()
    {
        QFETCH(TColor, colour);
        Form1->N3Click();
        Form2->SetColor(colour);
        // The positions below come from geometry(), which is relative to the parent, and are
        // looked up in this picture. They fit only while the frame and the button have the central
        // widget's origin as their own.
        const QImage window = Form2->centralWidget()->grab().toImage();
        const QColor surface = ColorToQColor(colour);
        const QRect frame = Form2->RadioGroup1->geometry();
        // Inside the frame, below the buttons and behind "Синий" alike.
        QCOMPARE(window.pixelColor(frame.left() + 10, frame.bottom() - 8), surface);
        const QRect blue = Form2->RadioButton2->geometry();
        // The button keeps the grey face up to its edge while the window's colour begins right
        // beside it. With right() at 79, the columns read are 77 and 82. In the grey row both
        // colours are the same; blue and yellow tell them apart.
        QCOMPARE(window.pixelColor(blue.right() - 2, blue.center().y()), ColorToQColor(clBtnFace));
        QCOMPARE(window.pixelColor(blue.right() + 3, blue.center().y()), surface);
    }

    void theCaptionSitsOnTheFramesLine()
    {
        Form1->N3Click();
        const QImage frame = Form2->RadioGroup1->grab().toImage();
        const QColor surface = Form2->palette().color(QPalette::Window);
        // The caption's middle row: the line runs right of the caption, and
        // the frame's left edge reaches up to it.
        const int middle = QFontMetrics(Form2->RadioGroup1->font()).height() / 2;
        // With a font height of 15 the middle is row 7: the line must be there, and rows 10 and 4
        // must show the plain surface, so the line is thin and nothing is drawn above it. Column 0
        // in row 9 belongs to the left edge.
        QVERIFY(frame.pixelColor(frame.width() - 5, middle) != surface);
        QCOMPARE(frame.pixelColor(frame.width() - 5, middle + 3), surface);
        QVERIFY(frame.pixelColor(0, middle + 2) != surface);
        QCOMPARE(frame.pixelColor(frame.width() - 5, middle - 3), surface);
    }
};

// The application object is made before the test object, as init() creates windows through it. The
// result of qExec becomes the exit code, 0 when no test failed.
DRILL_TEST_MAIN(TestFocusIndicator)
#include "tst_focusindicator.moc"
