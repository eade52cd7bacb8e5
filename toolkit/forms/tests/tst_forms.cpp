// A form's own building, apart from the program's windows: its bottom
// anchors, a layout whose picture cannot be shown, and its colour with the
// text on it under a dark theme.
#include "picturerecord.h"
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
