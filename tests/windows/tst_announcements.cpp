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

int Answer(const QString &problem)
{
    const qsizetype sign = problem.indexOf(QRegularExpression(QStringLiteral("[*/]")));
    const int left = problem.left(sign).toInt();
    const int right = problem.mid(sign + 1, problem.indexOf(u'=') - sign - 1).toInt();
    return problem.at(sign) == u'*' ? left * right : left / right;
}

QString Counts(const QString &verdict)
{
    const QString lines = Form1->Label3->text() + QStringLiteral(". ") + Form1->Label1->text()
        + QStringLiteral(". ") + Form1->Label2->text();
    return verdict.isEmpty() ? lines : verdict + QStringLiteral(". ") + lines;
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

    void eachStepIsSaid()
    {
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(RecordNotifications);

        // Entered through the box, the right answer, then a wrong one.
        Form1->Edit1->setFocus();
        QTest::keyClicks(Form1->Edit1, QString::number(Answer(Form1->Label2->text())));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(Spoken.value(0), Counts(QStringLiteral("Верно")));
        QCOMPARE(Spoken.value(0).left(47),
                 QStringLiteral("Верно. Всего ответов: 1. Правильных ответов: 1."));
        QTest::keyClicks(Form1->Edit1, QString::number(Answer(Form1->Label2->text()) + 1));
        QTest::keyClick(Form1->Button1, Qt::Key_Space);
        QCOMPARE(Spoken.value(1), Counts(QStringLiteral("Неверно")));
        QVERIFY(Spoken.value(1).startsWith(
            QStringLiteral("Неверно. Всего ответов: 2. Правильных ответов: 1.")));
        // An empty answer is a wrong one too.
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QVERIFY(Spoken.value(2).startsWith(QStringLiteral("Неверно. Всего ответов: 3.")));

        // A mode switch and the reset: the zeroed counts and the problem.
        QTest::mouseClick(Form1->RadioButton2, Qt::LeftButton);
        QCOMPARE(Spoken.value(3), Counts({}));
        QVERIFY(
            Spoken.value(3).startsWith(QStringLiteral("Всего ответов: 0. Правильных ответов 0. ")));
        QTest::keyClicks(Form1->Edit1, QString::number(Answer(Form1->Label2->text())));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QVERIFY(Spoken.value(4).startsWith(QStringLiteral("Верно. ")));
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(Spoken.value(5), Counts({}));
        QCOMPARE(Spoken.size(), 6);

        // The box is described by the problem that stands.
        QCOMPARE(Form1->Edit1->accessibleDescription(), Form1->Label2->text());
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

        // Restored from the task bar, the window was not opened: nothing is
        // said, neither on the restore nor on the activation that follows it.
        Form2->showMinimized();
        QTRY_VERIFY(!HasFocus(Form2));
        Form2->showNormal();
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
