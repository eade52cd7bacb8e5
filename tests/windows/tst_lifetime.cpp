// How the program's windows come and go: on-demand opening, closing,
// minimising together, and a window whose building fails.
#include "testapp.h"
#include "tmenuitem.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <stdexcept>

namespace {

bool g_failBuilds = true;
int g_builds = 0;

// A secondary window whose layout fails half-way while the flag is set.
class TFragileForm : public TForm
{
public:
    using TForm::TForm;

protected:
    void BuildLayout() override
    {
        ++g_builds;
        setWindowTitle(QStringLiteral("fragile"));
        new QLabel(QStringLiteral("half built"), this);
        if (g_failBuilds)
            throw std::runtime_error("Не удалось построить окно");
    }
};

TFragileForm *FragileForm = nullptr;

// A menu item's handler that fails.
class TFailingHandler : public QObject
{
public:
    void Run(QObject * /*Sender*/) { throw std::runtime_error("Не удалось выполнить команду"); }
};

QList<QWidget *> VisibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<TForm *>(w))
            windows.append(w);
    }
    return windows;
}

} // namespace

class TestLifetime : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(ShowProgram());
        FragileForm = nullptr;
        g_failBuilds = true;
        g_builds = 0;
    }
    void cleanup() { StopProgram(); }

    void onlyTheMainWindowAtStartUp()
    {
        QCOMPARE(Form2, nullptr);
        QCOMPARE(Form4, nullptr);
        QCOMPARE(Application->MainForm(), Form1);
        QCOMPARE(VisibleWindows(), QList<QWidget *>{Form1});
        QCOMPARE(Form1->findChildren<TForm *>().size(), 0);
    }

    void failedBuildLeavesNothingBehindAndIsRetried()
    {
        QObject::connect(Form1->Button2, &TButton::OnClick, Form1,
                         [] { Form1->ShowOnDemand(FragileForm); });
        TMessageBoxCatcher catcher;
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(catcher.Count(), 1);
        QCOMPARE(catcher.Text(), QStringLiteral("Не удалось построить окно"));
        QCOMPARE(FragileForm, nullptr);
        QCOMPARE(Form1->findChildren<TForm *>().size(), 0);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->windowTitle() != QStringLiteral("fragile"));
        // The quiz went on: the same press zeroed the counts as usual.
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов 0"));

        // The next request tries again, and this time it works.
        g_failBuilds = false;
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(catcher.Count(), 1);
        QVERIFY(FragileForm != nullptr);
        QVERIFY(FragileForm->isVisible());
        QCOMPARE(g_builds, 2);
        QCOMPARE(FragileForm->parent(), Form1);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(g_builds, 2);
    }

    void failedBuildFromAMenuItemIsReportedToo()
    {
        // A menu item's handler runs outside any control of ours; the
        // on-demand opening reports the failure itself.
        QAction *item = Form1->N1->addAction(QStringLiteral("fragile"));
        QObject::connect(item, &QAction::triggered, Form1,
                         [] { Form1->ShowOnDemand(FragileForm); });
        TMessageBoxCatcher catcher;
        item->trigger();
        QTRY_COMPARE(catcher.Count(), 1);
        QCOMPARE(catcher.Text(), QStringLiteral("Не удалось построить окно"));
        QCOMPARE(FragileForm, nullptr);
        QCOMPARE(Form1->findChildren<TForm *>().size(), 0);
    }

    void errorInAMenuItemsHandlerIsReported()
    {
        // Connected as the program connects its own menu items: the error is
        // shown while the handler runs, and the program goes on.
        QAction *item = Form1->N1->addAction(QStringLiteral("failing"));
        TFailingHandler handler;
        ConnectMenuItem(item, &handler, &TFailingHandler::Run);
        TMessageBoxCatcher catcher;
        item->trigger();
        QCOMPARE(catcher.Count(), 1);
        QCOMPARE(catcher.Text(), QStringLiteral("Не удалось выполнить команду"));
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Session().AnswerCount(), 1);
    }

    void closingASecondaryOnlyHidesIt()
    {
        Form1->N3->trigger();
        TForm2 *properties = Form2;
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        properties->close();
        QVERIFY(!properties->isVisible());
        QCOMPARE(Form2, properties);
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form1->Session().AnswerCount(), 1);
    }

    void exitWithSecondariesOpenEndsAtOnce_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("Выход") << true;
        QTest::newRow("close") << false;
    }
    void exitWithSecondariesOpenEndsAtOnce()
    {
        QFETCH(bool, fromMenu);
        Form1->N3->trigger();
        Form1->Edit1->setText(HiddenCode);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QVERIFY(Form2->isVisible());
        QVERIFY(Form4 != nullptr && Form4->isVisible());
        if (fromMenu)
            QTimer::singleShot(0, Form1->N4, &QAction::trigger);
        else
            QTimer::singleShot(0, Form1, &QWidget::close);
        QCOMPARE(Application->exec(), 0);
        QVERIFY(VisibleWindows().isEmpty());
    }

    void destroyedWithTheMainWindow()
    {
        Form1->N3->trigger();
        QPointer<TForm2> properties = Form2;
        StopProgram();
        QVERIFY(properties.isNull());
    }

    void minimisingTakesTheVisibleSecondariesAlong()
    {
        Form1->N3->trigger();
        Form1->Edit1->setText(HiddenCode);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        Form4->close(); // a hidden one must stay hidden on restore
        Form1->showMinimized();
        QTRY_VERIFY(!Form2->isVisible());
        Form1->showNormal();
        QTRY_VERIFY(Form2->isVisible());
        QVERIFY(!Form4->isVisible());
    }
};

DRILL_TEST_MAIN(TestLifetime)
#include "tst_lifetime.moc"
