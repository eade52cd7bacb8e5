// What the screen reader is told, and that telling it leaves no visible trace.
// Whether one listens is decided by the platform, so the runner starts this
// twice: with no accessibility bus, and with one that is switched on.
#include "testapp.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QImage>
#include <QRegularExpression>

namespace {

// The notifications sent while the handler is installed, by their text.
QStringList Spoken;

void RecordNotifications(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ObjectShow)
        return;
    if (QAccessibleInterface *shown = event->accessibleInterface();
        shown != nullptr && shown->role() == QAccessible::Notification)
        Spoken << shown->text(QAccessible::Name);
}

QWidget *Carrier(QWidget *window)
{
    return window->findChild<QWidget *>(QStringLiteral("ScreenReaderNotification"));
}

// Hands out the draws a case scripted, in order; a draw beyond them is
// noted and gives 0.
class TScriptedDraws final : public TRandomGenerator
{
public:
    void Script(const QList<int> &draws)
    {
        m_draws = draws;
        Overrun = false;
    }
    std::int32_t Random(std::int32_t n) override
    {
        if (m_draws.isEmpty() || m_draws.first() >= n) {
            Overrun = true;
            return 0;
        }
        return m_draws.takeFirst();
    }
    void Randomize() override { }

    bool Overrun = false;

private:
    QList<int> m_draws;
};

TScriptedDraws g_draws;

// Plays what a learner does: characters are typed, {Name} is a key as a key
// sequence names it, both into the control with the focus; {Click Name} is a
// mouse click on the main window's control of that name.
bool Play(const QString &keys)
{
    static const QRegularExpression token(QStringLiteral("\\{([^}]+)\\}|[^{]+"));
    for (QRegularExpressionMatchIterator it = token.globalMatch(keys); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QWidget *focus = QApplication::focusWidget();
        const QString name = match.captured(1);
        if (name.startsWith(QStringLiteral("Click "))) {
            auto *control = Form1->findChild<QWidget *>(name.mid(6));
            if (control == nullptr)
                return false;
            QTest::mouseClick(control, Qt::LeftButton);
        } else if (focus == nullptr) {
            return false;
        } else if (name.isEmpty()) {
            QTest::keyClicks(focus, match.captured(0));
        } else {
            const QKeySequence sequence = QKeySequence::fromString(name);
            if (sequence.count() != 1)
                return false;
            QTest::keyClick(focus, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }
    return true;
}

// Holding the window system's focus and activated in the toolkit.
bool HasFocus(QWidget *window)
{
    return QGuiApplication::focusWindow() == window->windowHandle() && window->isActiveWindow();
}

} // namespace

class TestAnnouncements : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Spoken.clear();
        QVERIFY(ShowProgram());
    }
    void cleanup()
    {
        StopProgram();
        QAccessible::installUpdateHandler(nullptr);
    }

    void nothingIsBuiltWhileNoOneListens()
    {
        QVERIFY(!QAccessible::isActive());
        Form1->Edit1->setText(QStringLiteral("1"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QTest::mouseClick(Form1->RadioButton2, Qt::LeftButton);
        QCOMPARE(Carrier(Form1), nullptr);
    }

    // Each answer is said with its verdict, the counts as the labels show
    // them and the new problem; a mode switch and the reset with the zeroed
    // counts and the problem that stands. The main window opens with the
    // focus on "Ответить".
    void eachStepIsSaid_data()
    {
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QString>("problem");

        QTest::newRow("right answer, Enter in the box")
            << QList<int>{6, 7, 2, 3} << QStringLiteral("{Tab}56{Return}")
            << QStringList{QStringLiteral("Верно. Всего ответов: 1. Правильных ответов: 1. 3*4=?")}
            << QStringLiteral("3*4=?");
        QTest::newRow("wrong answer, Space on the button")
            << QList<int>{6, 7, 4, 4} << QStringLiteral("{Tab}57{Shift+Tab}{Space}")
            << QStringList{QStringLiteral(
                   "Неверно. Всего ответов: 1. Правильных ответов: 0. 5*5=?")}
            << QStringLiteral("5*5=?");
        QTest::newRow("empty answer, a click on the button")
            << QList<int>{1, 2, 9, 9} << QStringLiteral("{Click Button1}")
            << QStringList{QStringLiteral(
                   "Неверно. Всего ответов: 1. Правильных ответов: 0. 10*10=?")}
            << QStringLiteral("10*10=?");
        QTest::newRow("right, then wrong")
            << QList<int>{6, 7, 2, 3, 0, 0} << QStringLiteral("{Tab}56{Return}13{Return}")
            << QStringList{QStringLiteral("Верно. Всего ответов: 1. Правильных ответов: 1. 3*4=?"),
                           QStringLiteral(
                               "Неверно. Всего ответов: 2. Правильных ответов: 1. 1*1=?")}
            << QStringLiteral("1*1=?");
        QTest::newRow("division by the arrow key, then the right quotient")
            << QList<int>{6, 7, 0, 6, 7, 1, 2, 3} << QStringLiteral("{Tab}{Tab}{Down}8{Return}")
            << QStringList{QStringLiteral("Всего ответов: 0. Правильных ответов 0. 56/7=?"),
                           QStringLiteral("Верно. Всего ответов: 1. Правильных ответов 1. 12/4=?")}
            << QStringLiteral("12/4=?");
        QTest::newRow("division by a click, the other divisor")
            << QList<int>{6, 7, 1, 6, 7, 0, 0, 0} << QStringLiteral("{Click RadioButton2}7{Return}")
            << QStringList{QStringLiteral("Всего ответов: 0. Правильных ответов 0. 56/8=?"),
                           QStringLiteral("Верно. Всего ответов: 1. Правильных ответов 1. 1/1=?")}
            << QStringLiteral("1/1=?");
        QTest::newRow("a wrong quotient")
            << QList<int>{6, 7, 0, 6, 7, 0, 1, 1} << QStringLiteral("{Click RadioButton2}7{Return}")
            << QStringList{QStringLiteral("Всего ответов: 0. Правильных ответов 0. 56/7=?"),
                           QStringLiteral("Неверно. Всего ответов: 1. Правильных ответов 0. 4/2=?")}
            << QStringLiteral("4/2=?");
        QTest::newRow("division and back to multiplication")
            << QList<int>{6, 7, 0, 6, 7, 4, 5}
            << QStringLiteral("{Click RadioButton2}{Click RadioButton1}")
            << QStringList{QStringLiteral("Всего ответов: 0. Правильных ответов 0. 56/7=?"),
                           QStringLiteral("Всего ответов: 0. Правильных ответов 0. 5*6=?")}
            << QStringLiteral("5*6=?");
        QTest::newRow("reset after a right answer: the problem stays")
            << QList<int>{6, 7, 2, 3} << QStringLiteral("{Tab}56{Return}{Tab}{Tab}{Space}")
            << QStringList{QStringLiteral("Верно. Всего ответов: 1. Правильных ответов: 1. 3*4=?"),
                           QStringLiteral("Всего ответов: 0. Правильных ответов 0. 3*4=?")}
            << QStringLiteral("3*4=?");
    }
    void eachStepIsSaid()
    {
        QFETCH(QList<int>, draws);
        QFETCH(QString, keys);
        QFETCH(QStringList, spoken);
        QFETCH(QString, problem);
        QVERIFY(QAccessible::isActive());
        g_draws.Script(draws);
        QVERIFY(ShowProgram(g_draws));
        QAccessible::installUpdateHandler(RecordNotifications);

        QVERIFY(Play(keys));
        QCOMPARE(Spoken, spoken);
        QVERIFY(!g_draws.Overrun);
        QCOMPARE(Form1->Label2->text(), problem);
        // The box is described by the problem that stands.
        QCOMPARE(Form1->Edit1->accessibleDescription(), problem);
    }

    void secondaryWindowsSayWhatTheyShowOnOpening()
    {
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(RecordNotifications);
        Form1->N3Click();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QTRY_COMPARE(Spoken, QStringList{QStringLiteral("Цвет окна: Серый")});

        // Reopened at once: hidden and shown again before the window system
        // takes the focus away, the window stays active and no activation
        // follows. The line, with the colour now checked, is said as soon as
        // the showing is done.
        Form2->RadioButton3->click();
        QCOMPARE(QGuiApplication::focusWindow(), Form2->windowHandle());
        Form2->Hide();
        Form1->N3Click();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Spoken.value(1), QStringLiteral("Цвет окна: Желтый"));
        // The learner closes it only once it is on the screen in front.
        QTRY_VERIFY(Form2->windowHandle()->isExposed());
        QTRY_VERIFY(HasFocus(Form2));

        // Reopened after the main window has become active again: said on
        // the activation. Whatever activations the quick reopening brought
        // have come by now, and none of them said its line twice.
        Form2->RadioButton2->click();
        Form2->Hide();
        QTRY_VERIFY(HasFocus(Form1));
        Form1->N3Click();
        QTRY_VERIFY(HasFocus(Form2));
        QTRY_COMPARE(Spoken.size(), 3);
        QCOMPARE(
            Spoken,
            (QStringList{QStringLiteral("Цвет окна: Серый"), QStringLiteral("Цвет окна: Желтый"),
                         QStringLiteral("Цвет окна: Синий")}));

        // Brought back with the main window restored from the task bar, the
        // window was not opened: nothing is said, neither on its return nor
        // when the learner then activates it.
        Form1->showMinimized();
        QTRY_VERIFY(!Form2->isVisible());
        // Restored from the task bar once the window manager has minimised it.
        QTRY_VERIFY(!Form1->windowHandle()->isExposed());
        Form1->showNormal();
        QTRY_VERIFY(Form2->isVisible());
        QTRY_VERIFY(HasFocus(Form1));
        // The learner can activate it once it is on the screen again.
        QTRY_VERIFY(Form2->windowHandle()->isExposed());
        Form2->activateWindow();
        QTRY_VERIFY(HasFocus(Form2));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Spoken.size(), 3);
        Spoken.clear();

        Form1->Edit1->setText(HiddenCode);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(Form4));
        // The reset is said first, then what the window shows.
        QTRY_COMPARE(Spoken.size(), 2);
        QVERIFY(
            Spoken.first().startsWith(QStringLiteral("Всего ответов: 0. Правильных ответов 0. ")));
        QCOMPARE(Spoken.last(),
                 QStringLiteral("Данное приложение разработано командой проекта «Тренажер "
                                "таблицы». Россия, для всех городов и школ. Эмблема программы: ")
                     + Form4->Image1->accessibleDescription());
    }

    // After "Обнулить" the window is drawn into DRILL_SHOTS, named by its
    // colour and by whether a screen reader listens; the runner compares the
    // two runs to the pixel. The problem is held to one text so that the
    // runs differ in nothing else; the focus is in the box in both.
    void drawnAlikeHeardOrNot_data()
    {
        QTest::addColumn<TColor>("colour");
        QTest::newRow("grey") << clBtnFace;
        QTest::newRow("blue") << clBlue;
        QTest::newRow("yellow") << clYellow;
    }
    void drawnAlikeHeardOrNot()
    {
        QFETCH(TColor, colour);
        const QString folder = qEnvironmentVariable("DRILL_SHOTS");
        if (folder.isEmpty())
            QSKIP("DRILL_SHOTS names no folder for the pictures");
        Form1->SetColor(colour);
        Form1->Edit1->setText(QStringLiteral("12"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QTest::keyClick(Form1->Button2, Qt::Key_Space);
        QCOMPARE(Carrier(Form1) != nullptr, QAccessible::isActive());
        if (QAccessible::isActive())
            QVERIFY(Carrier(Form1)->isVisible());
        Form1->Label2->setText(QStringLiteral("7*8=?"));
        QTRY_VERIFY(Form1->Edit1->hasFocus());
        const QImage shot = Form1->grab().toImage();
        const QString name = QStringLiteral("%1/%2-%3.png")
                                 .arg(folder, QString::fromLatin1(QTest::currentDataTag()),
                                      QAccessible::isActive() ? QStringLiteral("heard")
                                                              : QStringLiteral("unheard"));
        QVERIFY(shot.save(name));
    }
};

DRILL_TEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
