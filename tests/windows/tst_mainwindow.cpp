// The main window under Qt Test: what the learner sees and where the keys go.
#include "quizoracle.h"
#include "testapp.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>

#include <stdexcept>

namespace {

// Records the width a widget has at each of its paints.
class TPaintWatcher : public QObject
{
public:
    // Installs itself as the widget's event filter, so it must be created before the change whose
    // paint is to be seen. Qt drops the filter when the watcher is destroyed.
    explicit TPaintWatcher(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    int Count() const { return static_cast<int>(m_widths.size()); }
    // Gives -1 while nothing has been painted. That is less than any real width, so wait for
    // Count() > 0 before comparing.
    int FirstWidth() const { return m_widths.value(0, -1); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the widget handles the event, so this is the width the paint is
        // about to use.
        if (watched == m_widget && event->type() == QEvent::Paint)
            m_widths.append(m_widget->width());
        // False lets the event go on to the widget; true would swallow its paints.
        return false;
    }

private:
    QWidget *m_widget;
    QList<int> m_widths;
};

// Sends each character as the event's text with no particular key code, so letters such as "я"
// arrive as well as digits.
void TypeText(QWidget *target, const QString &text)
{
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // No generator is passed, so the tests assume no particular problem. They read it from
    // Session() or get the right text from ExpectedAnswer.
    void init() { QVERIFY(ShowProgram()); }
    // Connections that a test adds with Form1 as context end here with the window, and the counts
    // of the next test start from 0 again.
    void cleanup() { StopProgram(); }

    void startUpState()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Тренажер таблицы умножния"));
        // Both factors run from 1 to 10: "10*10=?" matches, "0*5=?" and "11*2=?" do not.
        QVERIFY(QRegularExpression(QStringLiteral("^([1-9]|10)\\*([1-9]|10)=\\?$"))
                    .match(Form1->Label2->text())
                    .hasMatch());
        QCOMPARE(Form1->Label2->text(), QString::fromStdString(Form1->Session().ProblemText()));
        // Written with a colon at start-up and after a right answer. A reset writes the words
        // without one, so the exact text tells which of them wrote the label last.
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов: 0"));
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 0"));
        QVERIFY(Form1->Edit1->text().isEmpty());
        QVERIFY(Form1->RadioButton1->isChecked());
        QVERIFY(!Form1->RadioButton2->isChecked());
        // The focus starts on the button, not in the box. Tests that type an answer therefore move
        // it to Edit1 first.
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QCOMPARE(Form2, nullptr);
        QCOMPARE(Form4, nullptr);
        QVERIFY(Form1->StaticText1->text().endsWith(QStringLiteral("version 0.3")));
        QCOMPARE(Form1->N1->actions(), (QList<QAction *>{Form1->N3, Form1->N4}));
    }

    void designedGeometry()
    {
        // The client area leaves out the menu bar, and the rectangles below are relative to it.
        // The form's own pos() includes the window frame.
        QCOMPARE(Form1->ClientArea()->size(), QSize(499, 363));
        QCOMPARE(Form1->pos(), QPoint(609, 144));
        struct Expected {
            QWidget *control;
            QRect rect;
        };
        const Expected controls[] = {
            {Form1->Button1, {384, 168, 89, 33}},      {Form1->Edit1, {112, 176, 177, 21}},
            {Form1->RadioButton1, {376, 48, 113, 25}}, {Form1->RadioButton2, {376, 72, 113, 33}},
            {Form1->Button2, {384, 208, 89, 33}},
        };
        for (const auto &[control, rect] : controls)
            QCOMPARE(control->geometry(), rect);
        // Labels keep their left and top edges and fit their text.
        QCOMPARE(Form1->Label1->pos(), QPoint(64, 312));
        QCOMPARE(Form1->Label3->pos(), QPoint(120, 288));
        QCOMPARE(Form1->StaticText1->pos(), QPoint(328, 336));
        QCOMPARE(Form1->Label2->pos(), QPoint(144, 56));
    }

    // Row names and the control column are object names, which findChild looks up. Heights are in
    // pixels, so they do not depend on the screen's dots per inch.
    void fontsKeepDesignedHeights_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Label1") << "Label1" << 21;
        QTest::newRow("Label2") << "Label2" << 56;
        QTest::newRow("Label3") << "Label3" << 21;
        QTest::newRow("Button1") << "Button1" << 13;
        QTest::newRow("Edit1") << "Edit1" << 11;
        QTest::newRow("RadioButton1") << "RadioButton1" << 16;
        QTest::newRow("StaticText1") << "StaticText1" << 11;
    }
    void fontsKeepDesignedHeights()
    {
        QFETCH(QString, control);
        QFETCH(int, pixels);
        auto *w = Form1->findChild<QWidget *>(control);
        QVERIFY(w);
        // QFontInfo describes the font really in use after matching, while QFont would just repeat
        // what was asked for.
        QCOMPARE(QFontInfo(w->font()).pixelSize(), pixels);
        // Never the bitmap-era face's substitute with its wider glyphs.
        QVERIFY(QFontInfo(w->font()).family() != QStringLiteral("DejaVu Sans"));
    }

    void menuBarHasTheDesktopFont()
    {
        // In every attribute, the style hint too: none comes from the form.
        QMenuBar *bar = Form1->menuBar();
        // The application's font for this widget's class, which is what the bar would have if
        // nothing of the form's font reached it.
        const QFont desktop = QApplication::font(bar);
        QCOMPARE(bar->font(), desktop);
        QCOMPARE(bar->font().styleHint(), desktop.styleHint());
        QCOMPARE(bar->font().families(), desktop.families());
    }

    void widestProblemClearsTheModeButtons()
    {
        // Through Qt's own setText, as any caller may set it.
        static_cast<QLabel *>(Form1->Label2)->setText(QStringLiteral("100/10=?"));
        // Polled, since the label may take its new size from an event that comes after setText.
        QTRY_COMPARE(Form1->Label2->size(), Form1->Label2->sizeHint());
        QVERIFY(Form1->Label2->geometry().right() < Form1->RadioButton1->x());
        QCOMPARE(Form1->Label2->pos(), QPoint(144, 56));
    }

    void labelsFollowTheirText()
    {
        // Measured with the start-up text. The reset drops its colon, so the new text is one
        // character shorter and the label must shrink.
        const int wide = Form1->Label1->width();
        // The label has its new size by the time it is next painted.
        TPaintWatcher paints(Form1->Label1);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов 0"));
        // Without this wait FirstWidth() could still be -1, and the comparison with the old width
        // would pass for nothing.
        QTRY_VERIFY(paints.Count() > 0);
        QVERIFY(paints.FirstWidth() < wide);
        // Equal widths mean that the label was not painted once at an old size and then resized.
        QCOMPARE(Form1->Label1->width(), paints.FirstWidth());
        QCOMPARE(Form1->Label1->pos(), QPoint(64, 312));
    }

    void enterInTheBoxAnswers()
    {
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        // The answer is worked out before Return is pressed, because submitting draws the next
        // problem.
        TypeText(Form1->Edit1, QString::fromStdString(ExpectedAnswer(Form1->Session())));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 1"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов: 1"));
        QVERIFY(Form1->Edit1->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QCOMPARE(Form1->Label2->text(), QString::fromStdString(Form1->Session().ProblemText()));
    }

    // The keypad's key has a code of its own, Key_Enter, apart from Key_Return. The count of
    // exactly 1 also shows that a press is not handled twice. "0" is wrong for any product of
    // factors from 1 to 10.
    void keypadEnterAnswersOnceAsWell()
    {
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        TypeText(Form1->Edit1, QStringLiteral("0"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Form1->Session().AnswerCount(), 1);
        QCOMPARE(Form1->Session().MulCorrect(), 0);
    }

    void answerIsPassedExactlyAsTyped()
    {
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        // The right answer with a space in front: for 7*8 that is " 56", which must count as
        // wrong. Trimming the text or converting it to a number on the way would make it right.
        TypeText(Form1->Edit1,
                 QStringLiteral(" ") + QString::fromStdString(ExpectedAnswer(Form1->Session())));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(Form1->Session().AnswerCount(), 1);
        QCOMPARE(Form1->Session().MulCorrect(), 0);
        // A wrong answer leaves the start-up text as it was, colon included.
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов: 0"));
    }

    void keyPressHookSeesEachCharacterFirst()
    {
        QStringList seen;
        // Each entry joins the key with what the box held at that moment. Typing "5я" gives "5|"
        // and then "я|5": the hook runs before the character is inserted.
        QObject::connect(Form1->Edit1, &TEdit::OnKeyPress, Form1, [&seen](QObject *, QChar &key) {
            seen.append(QString(key) + QLatin1Char('|') + Form1->Edit1->text());
        });
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        TypeText(Form1->Edit1, QStringLiteral("5я"));
        QCOMPARE(seen, (QStringList{QStringLiteral("5|"), QStringLiteral("я|5")}));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("5я"));
    }

    void digitsAtStartUpGoNowhere()
    {
        // The keys go to Button1, which has the focus at start-up and has no use for digits.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("56"));
        QVERIFY(Form1->Edit1->text().isEmpty());
        // Enter on the focused button submits the empty box: a wrong answer.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 1"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов: 0"));
        // Submitting moves the focus to the box, so digits typed from here on do land there.
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    }

    // Both keys must press a focused button even though the buttons are not default buttons, which
    // is when Qt by itself would be expected to give Return to them.
    void buttonsPressedByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void buttonsPressedByKey()
    {
        QFETCH(int, key);
        QSignalSpy pressed(Form1->Button2, &TButton::OnClick);
        Form1->Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form1->Button2, Qt::Key(key));
        // keyClick sends a press and a release; a button acting on both would give 2.
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        // Never drawn as a default button.
        QVERIFY(!Form1->Button1->isDefault() && !Form1->Button1->autoDefault());
    }

    // boxAfter stands for the text and for the selection: whatever is left in the box is fully
    // selected, so the next digit replaces it. Answering empties the box, and the other two
    // actions keep "12".
    void handlersLeaveFocusAndSelection_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("Ответить") << "Button1"
                                  << "";
        QTest::newRow("Обнулить") << "Button2"
                                  << "12";
        QTest::newRow("Деление") << "RadioButton2"
                                 << "12";
    }
    void handlersLeaveFocusAndSelection()
    {
        QFETCH(QString, action);
        QFETCH(QString, boxAfter);
        Form1->Edit1->setText(QStringLiteral("12"));
        // The action column holds an object name, so one body serves buttons and mode buttons
        // alike.
        auto *control = Form1->findChild<QWidget *>(action);
        QTest::mouseClick(control, Qt::LeftButton, {}, Corner(control));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QCOMPARE(Form1->Edit1->text(), boxAfter);
        QCOMPARE(Form1->Edit1->selectedText(), boxAfter);
    }

    void resetKeepsTheProblem()
    {
        const QString problem = Form1->Label2->text();
        // A reference, so it shows the session as it is after the reset. The factors are copied
        // into plain integers first to have something to compare with.
        const auto &session = Form1->Session();
        const int first = session.FirstFactor();
        const int second = session.SecondFactor();
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(Form1->Label2->text(), problem);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов 0"));
        QCOMPARE(session.FirstFactor(), first);
        QCOMPARE(session.SecondFactor(), second);
    }

    void modeButtons()
    {
        // Both spies are set up before the first click, so their counts cover the whole test.
        QSignalSpy division(Form1->RadioButton2, &TRadioButton::OnClick);
        QSignalSpy multiplication(Form1->RadioButton1, &TRadioButton::OnClick);
        // Anywhere in the rectangle, not only on the circle and caption.
        QTest::mouseClick(Form1->RadioButton2, Qt::LeftButton, {}, Corner(Form1->RadioButton2));
        QCOMPARE(division.count(), 1);
        QVERIFY(Form1->RadioButton2->isChecked() && !Form1->RadioButton1->isChecked());
        QCOMPARE(Form1->Session().Mode(), TQuizMode::qmDivision);
        QVERIFY(Form1->Label2->text().contains(QLatin1Char('/')));

        // A click on the checked one runs nothing and leaves the focus on it.
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        // A wrong answer makes the total 1. Changing the mode puts it back to 0, so a total still
        // at 1 after the next click shows that the handler did not run.
        TypeText(Form1->Edit1, QStringLiteral("x"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        const QString problem = Form1->Label2->text();
        QTest::mouseClick(Form1->RadioButton2, Qt::LeftButton, {}, Corner(Form1->RadioButton2));
        QCOMPARE(division.count(), 1);
        QCOMPARE(Form1->Label2->text(), problem);
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 1"));
        QCOMPARE(QApplication::focusWidget(), Form1->RadioButton2);
        QTest::keyClicks(Form1->RadioButton2, QStringLiteral("7"));
        QVERIFY(Form1->Edit1->text().isEmpty());

        // A real change of mode: the handler runs once, and both labels show zero, the second
        // without its colon.
        QTest::mouseClick(Form1->RadioButton1, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(multiplication.count(), 1);
        QCOMPARE(Form1->Session().Mode(), TQuizMode::qmMultiplication);
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 0"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов 0"));
    }

    // Each list starts after Button1 and ends on it, so the four steps go once round the whole
    // cycle. Of the two mode buttons just the checked one is a stop, and StaticText1 is not one.
    void tabOrder_data()
    {
        QTest::addColumn<bool>("division");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("visits");
        QTest::newRow("Tab") << false << false
                             << QStringList{"Edit1", "RadioButton1", "Button2", "Button1"};
        QTest::newRow("Shift+Tab")
            << false << true << QStringList{"Button2", "RadioButton1", "Edit1", "Button1"};
        QTest::newRow("Tab, division")
            << true << false << QStringList{"Edit1", "RadioButton2", "Button2", "Button1"};
        QTest::newRow("Shift+Tab, division")
            << true << true << QStringList{"Button2", "RadioButton2", "Edit1", "Button1"};
    }
    void tabOrder()
    {
        QFETCH(bool, division);
        QFETCH(bool, backwards);
        QFETCH(QStringList, visits);
        // Done before the focus is placed, because the mode handler moves it to Edit1.
        if (division)
            QTest::mouseClick(Form1->RadioButton2, Qt::LeftButton, {}, QPoint(1, 1));
        Form1->Button1->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (int i = 0; i < visits.size(); ++i) {
            // The key goes to whichever control has the focus now, so each step carries on from
            // the one before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            seen.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(seen, visits);
    }

    // The rows follow one ring: Button1, Edit1, RadioButton1, RadioButton2, Button2, StaticText1
    // and back to Button1. Right and Down go forwards, Left and Up go backwards. Unlike Tab, the
    // arrows reach StaticText1 and the unchecked mode button.
    void arrowKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("division");
        QTest::newRow("Button1 Right") << "Button1" << int(Qt::Key_Right) << "Edit1" << false;
        QTest::newRow("Button1 Left wraps")
            << "Button1" << int(Qt::Key_Left) << "StaticText1" << false;
        QTest::newRow("Button2 Down") << "Button2" << int(Qt::Key_Down) << "StaticText1" << false;
        QTest::newRow("StaticText1 Right wraps")
            << "StaticText1" << int(Qt::Key_Right) << "Button1" << false;
        QTest::newRow("RadioButton1 Up") << "RadioButton1" << int(Qt::Key_Up) << "Edit1" << false;
        // Landing on the unchecked mode button checks it; its handler moves on to Edit1.
        QTest::newRow("Button2 Left checks Деление")
            << "Button2" << int(Qt::Key_Left) << "Edit1" << true;
        // Ends on Edit1 like the Up row, but by way of RadioButton2. The division column is what
        // tells the two apart.
        QTest::newRow("RadioButton1 Down checks Деление")
            << "RadioButton1" << int(Qt::Key_Down) << "Edit1" << true;
    }
    void arrowKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(bool, division);
        auto *start = Form1->findChild<QWidget *>(from);
        start->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(start, Qt::Key(key));
        // The control that has the focus once any handler has run, which need not be the neighbour
        // the key first reached.
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        QCOMPARE(Form1->RadioButton2->isChecked(), division);
        QCOMPARE(Form1->Session().Mode(),
                 division ? TQuizMode::qmDivision : TQuizMode::qmMultiplication);
    }

    void arrowsInTheBoxMoveTheCaret()
    {
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        TypeText(Form1->Edit1, QStringLiteral("123"));
        // Elsewhere these keys move the focus; here it must stay. The four together leave the
        // caret at the end, position 3, so the one Left that follows gives 2.
        for (auto key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(Form1->Edit1, key);
        QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
        QTest::keyClick(Form1->Edit1, Qt::Key_Left);
        QCOMPARE(Form1->Edit1->cursorPosition(), 2);
    }

    void escapeDoesNothing()
    {
        QTest::keyClick(Form1->Button1, Qt::Key_Escape);
        QVERIFY(Form1->isVisible());
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    // The box keeps Qt's limit of 32767 characters, which bounds the work of
    // shaping a pasted line; any text it cuts stays far longer than an
    // answer or the hidden code.
    void boxKeepsQtsLengthLimit_data()
    {
        // The rows 32767 and 32768 lie on either side of the limit: the first is kept whole, the
        // second loses one character.
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        QTest::newRow("7") << 7 << 7;
        QTest::newRow("32767") << 32767 << 32767;
        QTest::newRow("32768") << 32768 << 32767;
        QTest::newRow("100000") << 100000 << 32767;
    }
    void boxKeepsQtsLengthLimit()
    {
        QFETCH(int, length);
        QFETCH(int, kept);
        // QLineEdit applies its maximum length to setText too, so no typing or pasting is needed
        // to reach the limit.
        Form1->Edit1->setText(QString(length, QLatin1Char('7')));
        QCOMPARE(Form1->Edit1->text().size(), kept);
    }

    void colourFollowsOnlyTheSurface()
    {
        // Taken before the colour changes. Nothing else may change the window's look between the
        // grabs, focus included, since they are compared pixel by pixel.
        const QImage before = Form1->grab().toImage();
        Form1->SetColor(clBlue);
        const QImage after = Form1->grab().toImage();
        // The grabbed image covers the whole form with its menu bar, so the client area's origin
        // has to be translated into the form's coordinates.
        const QPoint offset = Form1->ClientArea()->mapTo(Form1, QPoint(0, 0));
        // Maps a point of a control to the same point in the image. This counts on one image pixel
        // per widget pixel, a device pixel ratio of 1.
        auto pixelAt = [&](const QImage &img, QWidget *w, QPoint p) {
            return img.pixelColor(w->mapTo(Form1, p));
        };
        const QColor blue(0, 0, 255);
        // Surface and the controls that show it.
        QCOMPARE(after.pixelColor(offset + QPoint(5, 5)), blue);
        for (QWidget *w :
             {static_cast<QWidget *>(Form1->Label1), static_cast<QWidget *>(Form1->Label3),
              static_cast<QWidget *>(Form1->RadioButton1),
              static_cast<QWidget *>(Form1->RadioButton2),
              static_cast<QWidget *>(Form1->StaticText1)})
            QCOMPARE(pixelAt(after, w, Corner(w)), blue);
        // Buttons, box and menu bar keep every pixel of their own; only the
        // rounded corners outside a button's frame show the surface.
        for (QWidget *w :
             {static_cast<QWidget *>(Form1->Button1), static_cast<QWidget *>(Form1->Edit1),
              static_cast<QWidget *>(Form1->Button2), Form1->menuWidget()}) {
            // Leaves out a border of 2 pixels on each side: of Button1's 89 by 33 the inner 85 by
            // 29 are compared.
            const QRect r = QRect(w->mapTo(Form1, QPoint(0, 0)), w->size()).adjusted(2, 2, -2, -2);
            QCOMPARE(after.copy(r), before.copy(r));
        }
        // Writing the button face back restores the start-up look exactly.
        Form1->SetColor(clBtnFace);
        QCOMPARE(Form1->grab().toImage(), before);
    }

    void bottomAnchorWhenMaximised()
    {
        Form1->showMaximized();
        // The window manager maximises in its own time, so the test waits until the client area
        // has grown past its designed 363 before measuring.
        QTRY_VERIFY(Form1->ClientArea()->height() > 363);
        QWidget *client = Form1->ClientArea();
        // The box keeps its distance to the bottom edge. bottom() is top + height - 1, hence the
        // extra 1: as designed 176 + 21 - 1 = 196, and 363 - 196 - 1 = 166.
        QCOMPARE(client->height() - Form1->Edit1->geometry().bottom() - 1, 166);
        QCOMPARE(Form1->Edit1->x(), 112);
        QCOMPARE(Form1->Edit1->size(), QSize(177, 21));
        // The button and the problem keep their distance to the top, so when the window grows the
        // box moves down without them.
        QCOMPARE(Form1->Button1->pos(), QPoint(384, 168));
        QCOMPARE(Form1->Label2->pos(), QPoint(144, 56));
        Form1->showNormal();
        QTRY_COMPARE(Form1->ClientArea()->height(), 363);
        // Restoring the height brings the box back to its designed place, with no shift left over.
        QCOMPARE(Form1->Edit1->pos(), QPoint(112, 176));
    }

    void fixedBorderKeepsTheNormalSize()
    {
        // Larger and smaller are both tried, since a limit on one side alone would let the other
        // through.
        const QSize designed = Form1->size();
        Form1->resize(designed + QSize(80, 60));
        QCOMPARE(Form1->size(), designed);
        Form1->resize(designed - QSize(80, 60));
        QCOMPARE(Form1->size(), designed);
    }

    void errorInHandlerIsReportedAndLoopGoesOn()
    {
        // Runs beside the program's own handler for the same press and throws from inside the
        // click.
        QObject::connect(Form1->Button2, &TButton::OnClick, Form1,
                         [] { throw std::runtime_error("Сбой в обработчике"); });
        TMessageBoxCatcher catcher;
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(catcher.Count(), 1);
        QCOMPARE(catcher.Text(), QStringLiteral("Сбой в обработчике"));
        QCOMPARE(catcher.Icon(), QMessageBox::Critical);
        // The exception must not leave the button looking pressed.
        QVERIFY(!Form1->Button2->isDown());
        // The loop goes on: the next answer is counted as usual.
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 1"));
    }

    void qtOwnTextsAreRussian()
    {
        // The input box's context menu, opened as a right click opens it.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                Form1->Edit1->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers the event during the call, but the menu may open a little later, so
        // the popup is polled for.
        QCoreApplication::sendEvent(Form1->Edit1, &click);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QStringList texts;
        for (QAction *action : menu->actions()) {
            // Strips the mnemonic sign and the shortcut after the tab: "&Копировать\tCtrl+C"
            // becomes "Копировать".
            if (!action->isSeparator())
                texts.append(
                    action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        }
        // Closed before the check, because a failing QVERIFY2 returns at once and would leave the
        // popup open for cleanup.
        menu->close();
        QVERIFY2(texts.contains(QStringLiteral("Копировать")), qPrintable(texts.join(u',')));
    }
};

DRILL_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
