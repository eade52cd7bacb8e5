// How the program's windows come and go: on-demand opening, closing,
// minimising together, and a window whose building fails.
#include "testapp.h"
#include "tmenuitem.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <stdexcept>

namespace {

// BuildLayout throws while this is true. init() sets it back to true before each test, so a test
// that wants the window to open must clear it itself.
bool g_failBuilds = true;
// Counts attempts, failed ones included.
int g_builds = 0;

// A secondary window whose layout fails half-way while the flag is set.
class TFragileForm : public TForm
{
public:
    using TForm::TForm;

protected:
    void BuildLayout() override
    {
        // Stands before the throw so that a failed attempt counts too: one failure and one success
        // make 2.
        ++g_builds;
        setWindowTitle(QStringLiteral("fragile"));
        // Title and child exist before the throw, so a window left behind could be recognised by
        // its title.
        new QLabel(QStringLiteral("half built"), this);
        if (g_failBuilds)
            throw std::runtime_error("Не удалось построить окно");
    }
};

// ShowOnDemand sets this once the window is built. It stays null after a failed build, which is
// how the next request knows to try again.
TFragileForm *FragileForm = nullptr;

// A menu item's handler that fails.
class TFailingHandler : public QObject
{
    Q_OBJECT

public slots:
    // Found by name through the item's "OnClick" property, so the string set in
    // errorInAMenuItemsHandlerIsReported must match this slot's name.
    void Run(QObject * /*Sender*/) { throw std::runtime_error("Не удалось выполнить команду"); }
};

// Opens a secondary window as the learner does: Properties from the menu,
// About by the hidden code.
TForm *OpenSecondary(bool about)
{
    // The form pointer is read after the trigger, since it is null until the window has been
    // opened for the first time.
    if (!about) {
        Form1->N3->trigger();
        return Form2;
    }
    // The code is put in the box first, because the press on Button2 is what acts on it.
    Form1->Edit1->setText(HiddenCode);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    return Form4;
}

// Lists TForm windows only, so menus and message boxes do not disturb a comparison. The order is
// that of topLevelWidgets(), which is unspecified: compare with one window or none.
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
    // Each test gets a freshly started program. The three variables outlive a test, and the window
    // FragileForm pointed to was destroyed with its parent Form1, so the pointer must be reset.
    void init()
    {
        QVERIFY(ShowProgram());
        FragileForm = nullptr;
        g_failBuilds = true;
        g_builds = 0;
    }
    // Also runs after destroyedWithTheMainWindow, which has already called StopProgram itself; a
    // second call must therefore be harmless.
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
        // Added beside the program's own handler, so one press both zeroes the counts and asks for
        // the window.
        QObject::connect(Form1->Button2, &TButton::OnClick, Form1,
                         [] { Form1->ShowOnDemand(FragileForm); });
        // Must exist before the press: the report comes during the click, and Count() is read
        // right after it without waiting.
        TMessageBoxCatcher catcher;
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(catcher.Count(), 1);
        QCOMPARE(catcher.Text(), QStringLiteral("Не удалось построить окно"));
        // A failed build could leave three traces: the pointer, a child form of Form1 and a stray
        // top-level window. Each is looked for in turn.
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
        // The failed build plus the successful one. The next press finds the window already there,
        // so the number stays at 2.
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
        // Polled, because the report may come after trigger() has returned.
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
        // Must be set before ConnectMenuItem, which looks the handler up by this name at once.
        item->setProperty("OnClick", QStringLiteral("Run"));
        TFailingHandler handler;
        ConnectMenuItem(item, &handler);
        TMessageBoxCatcher catcher;
        item->trigger();
        QCOMPARE(catcher.Count(), 1);
        QCOMPARE(catcher.Text(), QStringLiteral("Не удалось выполнить команду"));
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Session().AnswerCount(), 1);
    }

    void aMenuItemNamingAMissingHandlerCannotBeBuilt()
    {
        QAction item;
        item.setProperty("OnClick", QStringLiteral("NoSuchClick"));
        TFailingHandler handler;
        // The name is checked while connecting, not when the item is first chosen, so a misspelt
        // handler shows up as soon as the menu is built.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ConnectMenuItem(&item, &handler));
    }

    void aSecondaryIsOneWindowThatClosingOnlyHides_data()
    {
        QTest::addColumn<bool>("about");
        QTest::newRow("Свойства") << false;
        QTest::newRow("О разработчике") << true;
    }
    void aSecondaryIsOneWindowThatClosingOnlyHides()
    {
        QFETCH(bool, about);
        TForm *window = OpenSecondary(about);
        QVERIFY(window != nullptr && window->isVisible());
        // Asked for again while open, the same window comes forward.
        QCOMPARE(OpenSecondary(about), window);
        // A second request that built another window would make this 2.
        QCOMPARE(Form1->findChildren<TForm *>().size(), 1);
        // The quiz goes on meanwhile.
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 1"));

        // A position set by hand, so that the later pos() check shows that hiding and reopening
        // keep it.
        window->move(300, 200);
        window->close();
        QVERIFY(!window->isVisible());
        // The global pointer still holds the window, so closing did not destroy it. The cast gives
        // both branches of the conditional the common type TForm *.
        QCOMPARE(about ? static_cast<TForm *>(Form4) : Form2, window);
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form1->Session().AnswerCount(), 1);

        QCOMPARE(OpenSecondary(about), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), QPoint(300, 200));
        QCOMPARE(Form1->findChildren<TForm *>().size(), 1);
    }

    // Each way out is tried with and without secondaries, since an open one must not keep the
    // program running.
    void exitEndsAtOnce_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("secondaries");
        QTest::newRow("Выход") << true << false;
        QTest::newRow("close") << false << false;
        QTest::newRow("Выход, secondaries open") << true << true;
        QTest::newRow("close, secondaries open") << false << true;
    }
    void exitEndsAtOnce()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, secondaries);
        if (secondaries) {
            OpenSecondary(false);
            OpenSecondary(true);
            QVERIFY(Form2->isVisible());
            QVERIFY(Form4 != nullptr && Form4->isVisible());
        }
        // A zero timer fires once exec() is running, so the request to leave is made from inside
        // the event loop. If it did not end the loop, exec() would not return.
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
        // A QPointer becomes null by itself when its object is destroyed; a plain copy of Form2
        // could not show that.
        QPointer<TForm2> properties = Form2;
        StopProgram();
        QVERIFY(properties.isNull());
    }

    void minimisingTakesTheVisibleSecondariesAlong_data()
    {
        QTest::addColumn<bool>("aboutClosed");
        QTest::newRow("Свойства open") << false;
        QTest::newRow("Свойства open, О разработчике closed") << true;
    }
    void minimisingTakesTheVisibleSecondariesAlong()
    {
        QFETCH(bool, aboutClosed);
        // Both windows have been opened by the time of minimising in the second row, but just this
        // one is visible, so just this one may return.
        TForm *properties = OpenSecondary(false);
        if (aboutClosed) {
            OpenSecondary(true);
            Form4->close(); // a hidden one must stay hidden on restore
        }
        Form1->showMinimized();
        // Polled here and after showNormal(), because the window system may report a change of
        // state later than the call.
        QTRY_VERIFY(!properties->isVisible());
        Form1->showNormal();
        QTRY_VERIFY(properties->isVisible());
        // The window that comes back is the same one, not a new build.
        QCOMPARE(Form2, properties);
        if (aboutClosed)
            QVERIFY(!Form4->isVisible());
    }
};

DRILL_TEST_MAIN(TestLifetime)
#include "tst_lifetime.moc"
