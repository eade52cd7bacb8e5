// A form's own building, apart from the program's windows: its bottom
// anchors, its scale on a screen too small for it, a layout whose picture
// cannot be shown, and its colour with the text on it under a dark theme.
#include "designfont.h"
#include "picturerecord.h"
#include "screenscale.h"
#include "tapplication.h"
#include "tbottomanchors.h"
#include "tform.h"
#include "timage.h"
#include "tlabel.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QString g_picture;

// A window whose layout names a picture, as uic sets it.
class TPictureForm : public TForm
{
public:
    using TForm::TForm;

protected:
    void BuildLayout() override
    {
        setCentralWidget(new QWidget(this));
        auto *box = new TImage(centralWidget());
        box->setProperty("Picture", g_picture);
    }
};

class TOwner : public TForm
{
public:
    using TForm::TForm;
    TPictureForm *Secondary = nullptr;

protected:
    void BuildLayout() override { setCentralWidget(new QWidget(this)); }
};

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    // A control anchored to the bottom keeps its distance from the bottom
    // edge; one that is not stays where it was.
    void bottomAnchorsFollowTheHeight()
    {
        QWidget client;
        client.resize(200, 100);
        auto *anchored = new QPushButton(&client);
        anchored->setGeometry(10, 70, 50, 20);
        anchored->setProperty("Anchors", QStringLiteral("akLeft,akBottom"));
        auto *free = new QPushButton(&client);
        free->setGeometry(80, 70, 50, 20);
        new TBottomAnchors(&client, 100);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        client.resize(200, 160);
        QCOMPARE(anchored->pos(), QPoint(10, 130));
        QCOMPARE(free->pos(), QPoint(80, 70));
    }

    // A window twice as large in screen pixels as designed (the main
    // window's client area, menu bar and an openbox frame) on screens of
    // several sizes.
    void scaleForScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("expected");
        QTest::newRow("room enough") << QSize(1280, 1024) << 2.0 << "as the density makes it";
        QTest::newRow("no limit known") << QSize() << 2.0 << "as the density makes it";
        QTest::newRow("96 dpi on a screen too small")
            << QSize(400, 300) << 1.0 << "as the density makes it";
        QTest::newRow("too low") << QSize(1024, 600) << 2.0 << "shrunk";
        QTest::newRow("too narrow") << QSize(800, 1024) << 2.0 << "shrunk";
        QTest::newRow("too small for the design") << QSize(800, 400) << 2.0 << "the design";
    }

    void scaleForScreen()
    {
        QFETCH(QSize, available);
        QFETCH(qreal, ratio);
        QFETCH(QString, expected);
        const QSize client(499, 363);
        const int menuBar = 19;
        const QMargins frame(1, 20, 1, 5);
        QWidget device;
        const QFont shown = DesignFont(QFont(QStringLiteral("MS Sans Serif"), 8));
        int frameAsked = 0;
        TScreenRoom room{available,
                         [&] {
                             ++frameAsked;
                             return frame;
                         },
                         menuBar, ratio};
        const TScreenScale scale = ScaleForScreen(shown, &device, client, room);
        const auto outer = [&](qreal layoutScale) {
            return QSize(qRound(qRound(client.width() * layoutScale) * ratio) + 2,
                         qRound((qRound(client.height() * layoutScale) + menuBar) * ratio) + 25);
        };
        const QSize shrunk = outer(scale.layoutScale);
        if (expected == QLatin1String("as the density makes it")) {
            QCOMPARE(scale.fontFactor, 1.0);
            QCOMPARE(scale.layoutScale, 1.0);
            QCOMPARE(frameAsked, ratio > 1 && !available.isEmpty() ? 1 : 0);
        } else if (expected == QLatin1String("shrunk")) {
            QVERIFY2(shrunk.width() <= available.width() && shrunk.height() <= available.height(),
                     qPrintable(QStringLiteral("%1x%2").arg(shrunk.width()).arg(shrunk.height())));
            QVERIFY(scale.fontFactor < 1.0);
            QVERIFY(scale.layoutScale * ratio > 1.0 && scale.layoutScale * ratio < 2.0);
            // One screen pixel of text more would not fit: little room is
            // left in the tighter direction.
            const int spare
                = qMin(available.width() - shrunk.width(), available.height() - shrunk.height());
            QVERIFY2(spare < 2 * client.height() * ratio / 13, qPrintable(QString::number(spare)));
            // The fonts shrink to a whole number of screen pixels.
            const qreal pixels = 11 * ratio * scale.fontFactor;
            QCOMPARE(pixels, qRound(pixels));
        } else {
            QCOMPARE(scale.layoutScale * ratio, 1.0);
            QCOMPARE(scale.fontFactor * ratio, 1.0);
        }
    }

    // Opened on demand, a window whose picture is missing is reported in
    // the error box and leaves nothing behind; built from code, it throws.
    void failedPictureFailsTheBuild()
    {
        g_picture = QStringLiteral(":/no/such.picture");
        TOwner owner;
        owner.Build();
        QString reported;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                reported = box->text();
                box->accept();
            }
        });
        answer.start(10);
        owner.ShowOnDemand(owner.Secondary);
        answer.stop();
        QVERIFY2(reported.contains(g_picture), qPrintable(reported));
        QCOMPARE(owner.Secondary, nullptr);
        QVERIFY(owner.findChildren<TPictureForm *>().isEmpty());

        TPictureForm direct;
        QVERIFY_THROWS_EXCEPTION(EPictureError, direct.Build());
    }

    // Under a dark theme a yellow window shows black text, and "Серый"
    // brings the desktop's grey and light text back; a palette changed
    // while the program runs is followed.
    void surfaceAndTextFollowTheColourAndTheDesktop()
    {
        const QPalette light = QApplication::palette();
        TOwner window;
        window.Build();
        auto *caption = new TLabel(window.ClientArea());
        const auto text = [caption] { return caption->palette().color(QPalette::WindowText); };
        const auto surface = [&window] { return window.palette().color(QPalette::Window); };
        QCOMPARE(text(), light.color(QPalette::WindowText));

        QPalette dark(QColor(0x32, 0x32, 0x32));
        dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
        QApplication::setPalette(dark);
        QEvent change(QEvent::ApplicationPaletteChange);
        QApplication::sendEvent(&window, &change);
        QCOMPARE(surface(), dark.color(QPalette::Button));
        QCOMPARE(text(), QColor(0xf0, 0xf0, 0xf0));
        window.SetColor(clYellow);
        QCOMPARE(text(), QColor(Qt::black));
        window.SetColor(clBlue);
        QCOMPARE(text(), QColor(0xf0, 0xf0, 0xf0));
        window.SetColor(clYellow);
        window.SetColor(clBtnFace);
        QCOMPARE(surface(), dark.color(QPalette::Button));
        QCOMPARE(text(), QColor(0xf0, 0xf0, 0xf0));
        QApplication::setPalette(light);
    }
};

int main(int argc, char *argv[])
{
    TApplication application;
    TestForms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_forms.moc"
