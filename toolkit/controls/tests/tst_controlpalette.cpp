// The rule for a text's colour on a surface, the controls that keep the
// desktop's colours, and a radio button with a grey of its own, on Qt's
// offscreen platform with palettes set as a desktop's theme would give them.
#include "controlpalette.h"
#include "tbutton.h"
#include "tcolor.h"
#include "tedit.h"
#include "tradiobutton.h"

#include <QApplication>
#include <QTest>

namespace {

QPalette Themed(const QColor &window, const QColor &text)
{
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

const QColor DarkGrey(0x32, 0x32, 0x32);
const QColor DarkText(0xf0, 0xf0, 0xf0);
const QColor LightGrey(0xef, 0xef, 0xef);

// The desktop's palette changes while the program runs: Qt tells each window,
// as it does where its platform theme reports the change.
void ChangeDesktopPalette(const QPalette &palette)
{
    QApplication::setPalette(palette);
    QEvent change(QEvent::ApplicationPaletteChange);
    for (QWidget *window : QApplication::topLevelWidgets())
        QApplication::sendEvent(window, &change);
}

QColor TextOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

} // namespace

class TestControlPalette : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setPalette(Themed(LightGrey, Qt::black)); }

    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same") << QColor(Qt::yellow) << QColor(Qt::yellow) << 1.0;
        QTest::newRow("dark theme's grey") << DarkText << DarkGrey << 11.25;
        QTest::newRow("light text on blue") << DarkText << QColor(Qt::blue) << 7.54;
        QTest::newRow("light text on yellow") << DarkText << QColor(Qt::yellow) << 1.06;
        QTest::newRow("black on yellow") << QColor(Qt::black) << QColor(Qt::yellow) << 19.56;
        QTest::newRow("black on blue") << QColor(Qt::black) << QColor(Qt::blue) << 2.44;
    }

    void contrastRatio()
    {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        QCOMPARE(qRound(ContrastRatio(first, second) * 100), qRound(ratio * 100));
        QCOMPARE(qRound(ContrastRatio(second, first) * 100), qRound(ratio * 100));
    }

    void readableTextColor_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("surface");
        QTest::addColumn<QColor>("shown");
        const QColor black(Qt::black);
        QTest::newRow("light theme, grey") << black << LightGrey << black;
        QTest::newRow("light theme, blue: 2.44 stays") << black << QColor(Qt::blue) << black;
        QTest::newRow("light theme, yellow") << black << QColor(Qt::yellow) << black;
        QTest::newRow("dark theme, grey") << DarkText << DarkGrey << DarkText;
        QTest::newRow("dark theme, blue") << DarkText << QColor(Qt::blue) << DarkText;
        QTest::newRow("dark theme, yellow: black") << DarkText << QColor(Qt::yellow) << black;
        QTest::newRow("white on mid grey: 3.95 stays")
            << QColor(Qt::white) << QColor(0x80, 0x80, 0x80) << QColor(Qt::white);
        QTest::newRow("below 3, black no better: stays")
            << QColor(0x60, 0x60, 0x60) << QColor(0x00, 0x00, 0x80) << QColor(0x60, 0x60, 0x60);
        QTest::newRow("grey on white: black")
            << QColor(0xc0, 0xc0, 0xc0) << QColor(Qt::white) << black;
    }

    void readableTextColor()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, surface);
        QFETCH(QColor, shown);
        QCOMPARE(ReadableTextColor(text, surface), shown);
    }

    // Every colour group takes the rule: an inactive window's text too.
    void everyColourGroup()
    {
        QPalette dark = Themed(DarkGrey, DarkText);
        dark.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0xd0, 0xd0, 0xd0));
        dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xa0, 0xa0, 0xa0));
        QApplication::setPalette(dark);
        QWidget window;
        PaintOwnSurface(&window, Qt::yellow);
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(window.palette().color(group, QPalette::Window), QColor(Qt::yellow));
            QCOMPARE(window.palette().color(group, QPalette::WindowText), QColor(Qt::black));
        }
        PaintOwnSurface(&window, Qt::blue);
        QCOMPARE(window.palette().color(QPalette::Inactive, QPalette::WindowText),
                 QColor(0xd0, 0xd0, 0xd0));
        // On blue, the disabled grey (3.29) stays too.
        QCOMPARE(window.palette().color(QPalette::Disabled, QPalette::WindowText),
                 QColor(0xa0, 0xa0, 0xa0));
    }

    // A window whose text reads keeps no text colour of its own: it follows
    // the desktop's exactly as before.
    void readableTextIsLeftToTheDesktop()
    {
        QWidget window;
        PaintOwnSurface(&window, Qt::yellow);
        QVERIFY(!window.palette().isBrushSet(QPalette::Active, QPalette::WindowText));
        QVERIFY(window.palette().isBrushSet(QPalette::Active, QPalette::Window));
        QApplication::setPalette(Themed(DarkGrey, DarkText));
        PaintOwnSurface(&window, Qt::yellow);
        QVERIFY(window.palette().isBrushSet(QPalette::Active, QPalette::WindowText));
        PaintOwnSurface(&window, DarkGrey);
        QVERIFY(!window.palette().isBrushSet(QPalette::Active, QPalette::WindowText));
        QCOMPARE(TextOf(&window), DarkText);
    }

    // Buttons and the input box keep the desktop's colours on a window of
    // another colour, and take the desktop's new ones when it changes.
    void ownColoursFollowTheDesktop()
    {
        QWidget window;
        auto *button = new TButton(&window);
        auto *box = new TEdit(&window);
        QApplication::setPalette(Themed(DarkGrey, DarkText));
        PaintOwnSurface(&window, Qt::yellow);
        QCOMPARE(TextOf(&window), QColor(Qt::black));
        for (const QWidget *control :
             {static_cast<QWidget *>(button), static_cast<QWidget *>(box)}) {
            QCOMPARE(control->palette().color(QPalette::Window), DarkGrey);
            QCOMPARE(TextOf(control), DarkText);
        }
        ChangeDesktopPalette(Themed(LightGrey, Qt::black));
        QCOMPARE(button->palette().color(QPalette::Window), LightGrey);
        QCOMPARE(TextOf(box), QColor(Qt::black));
    }

    // A radio button with its own grey shows the desktop's text on it, on a
    // yellow window too, and takes the desktop's new grey.
    void radioButtonWithItsOwnGrey()
    {
        QApplication::setPalette(Themed(DarkGrey, DarkText));
        QWidget window;
        auto *own = new TRadioButton(&window);
        own->SetParentColor(false);
        auto *parents = new TRadioButton(&window);
        PaintOwnSurface(&window, Qt::yellow);
        QCOMPARE(own->palette().color(QPalette::Window), DarkGrey);
        QCOMPARE(TextOf(own), DarkText);
        QCOMPARE(TextOf(parents), QColor(Qt::black));
        ChangeDesktopPalette(Themed(LightGrey, Qt::black));
        QCOMPARE(own->palette().color(QPalette::Window), LightGrey);
        QCOMPARE(TextOf(own), QColor(Qt::black));
    }
};

QTEST_MAIN(TestControlPalette)

#include "tst_controlpalette.moc"
