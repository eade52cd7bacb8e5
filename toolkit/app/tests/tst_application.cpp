// The application object with windows it knows only as widgets, on Qt's
// offscreen platform.
#include "eventguard.h"
#include "tapplication.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

// The least a window needs to be created through the application object.
class TPlainWindow : public QWidget
{
public:
    explicit TPlainWindow(QWidget *owner)
        : QWidget(owner, Qt::Window)
    { }
    void Build() { setWindowTitle(QStringLiteral("plain")); }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // Closing the main window ends the event loop even while another window
    // of the program is open; nothing posted after the close runs any more.
    void closingTheMainWindowEndsTheProgram()
    {
        TPlainWindow *main = nullptr;
        Application->CreateForm(main);
        QCOMPARE(Application->MainForm(), main);
        QWidget other;
        other.show();
        bool ranOn = false;
        QTimer::singleShot(0, main, [&] {
            main->close();
            // Comes after the quit the close asked for, if it asked.
            QMetaObject::invokeMethod(
                Application,
                [&] {
                    ranOn = true;
                    Application->quit();
                },
                Qt::QueuedConnection);
        });
        Application->Run();
        QVERIFY(!ranOn);
        delete main;
    }

    // An error escaping a handler goes to the report the application object
    // set: the handler fails, and the caller goes on.
    void handlerErrorsReachTheReport()
    {
        bool reported = false;
        SetEventErrorReport([&](std::exception_ptr) { reported = true; });
        const bool ran = RunEventHandler([] { throw std::runtime_error("failed"); });
        QVERIFY(!ran);
        QVERIFY(reported);
        SetEventErrorReport({});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 RunEventHandler([] { throw std::runtime_error("failed"); }));
    }
};

int main(int argc, char *argv[])
{
    TApplication application;
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
