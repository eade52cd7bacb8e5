// The About window behind the hidden code.
#include "testapp.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// Replaces whatever the box holds and presses Button2, the button that also zeroes the counts. No
// keys are typed, so the focus stays out of it, and a second call in one test does not append to
// the first text.
void EnterCode(const QString &text)
{
    Form1->Edit1->setText(text);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
}

} // namespace

// Form4 is null at the start of each test and is set only once EnterCode has delivered the right
// code, so a test that reads Form4 must enter the code first.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(ShowProgram()); }
    void cleanup() { StopProgram(); }

    void nearMissesOpenNothing_data()
    {
        // Each row breaks the match in one way: a comparison that trimmed spaces, accepted a
        // prefix or went by the digits' numeric value would let one of them through.
        QTest::addColumn<QString>("text");
        QTest::newRow("space before") << " 487362";
        QTest::newRow("space after") << "487362 ";
        QTest::newRow("seventh digit") << "4873620";
        QTest::newRow("five digits") << "48736";
        QTest::newRow("changed digit") << "487363";
        QTest::newRow("full-width digits") << "４８７３６２";
        QTest::newRow("empty") << "";
    }
    void nearMissesOpenNothing()
    {
        QFETCH(QString, text);
        EnterCode(text);
        // Checked twice, since a window that was created but never stored in Form4 would show up
        // only among the main window's children.
        QCOMPARE(Form4, nullptr);
        QCOMPARE(Form1->findChildren<TForm4 *>().size(), 0);
        QCOMPARE(Form1->Edit1->text(), text);
    }

    void theCodeOpensTheWindow()
    {
        QTest::mouseClick(Form1->Button1, Qt::LeftButton); // one answer to zero
        EnterCode(HiddenCode);
        QVERIFY(Form4 != nullptr);
        QVERIFY(Form4->isVisible() && Form4->isWindow());
        // The parent owns the window although it is top-level. Deleting Form1 therefore deletes it
        // too, which is why StopProgram only sets Form4 to null.
        QCOMPARE(Form4->parent(), Form1);
        // Activation arrives from the window system some time after the showing, so this has to
        // wait.
        QTRY_COMPARE(QApplication::activeWindow(), Form4);
        QCOMPARE(Form4->windowTitle(), QStringLiteral("О разработчике"));
        QCOMPARE(Form4->Label1->text(), QStringLiteral("Данное приложение разработано "));
        QVERIFY(!Form4->Label2->text().isEmpty() && !Form4->Label3->text().isEmpty());
        // The same press zeroed the counts; the code stays in the box, selected.
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 0"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов 0"));
        QCOMPARE(Form1->Edit1->text(), HiddenCode);
        QCOMPARE(Form1->Edit1->selectedText(), HiddenCode);
    }

    void designedLayout()
    {
        EnterCode(HiddenCode);
        QCOMPARE(Form4->pos(), QPoint(653, 251));
        QCOMPARE(Form4->Image1->geometry(), QRect(64, 96, 169, 193));
        for (TLabel *label : {Form4->Label1, Form4->Label2, Form4->Label3}) {
            QCOMPARE(label->x(), 40);
            // QFontInfo gives the size of the font really used, not the one asked for.
            QCOMPARE(QFontInfo(label->font()).pixelSize(), 13);
            QCOMPARE(label->width(), label->sizeHint().width());
        }
        QCOMPARE(Form4->Label1->y(), 32);
        QCOMPARE(Form4->Label2->y(), 48);
        QCOMPARE(Form4->Label3->y(), 64);
        // Nothing takes the focus; the window itself has it.
        for (QWidget *w : Form4->findChildren<QWidget *>(Qt::FindChildrenRecursively))
            QVERIFY2(w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->isWindow(),
                     qPrintable(w->objectName()));
        // Escape would close a dialog; here none of the three keys may close the window or move
        // the picture.
        for (auto key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape})
            QTest::keyClick(Form4, key);
        QVERIFY(Form4->isVisible());
        QCOMPARE(Form4->Image1->geometry(), QRect(64, 96, 169, 193));
    }

    void decodedOnceAcrossPaintsAndOpenings()
    {
        EnterCode(HiddenCode);
        // Waits, because the first decoding may come only with a paint that is still pending.
        QTRY_COMPARE(Form4->Image1->DecodeCount(), 1);
        Form4->repaint();
        Form4->Image1->grab();
        Form4->close();
        // Opens the window again after close(); the count must still be 1, so the decoded picture
        // is kept between openings.
        EnterCode(HiddenCode);
        Form4->repaint();
        QCOMPARE(Form4->Image1->DecodeCount(), 1);
        QCOMPARE(Form4->Image1->Decoded().size(), QSize(174, 199));
    }

    void pictureIsClippedNotScaled()
    {
        EnterCode(HiddenCode);
        // Both images are brought to one format first, as QImage's comparison also depends on the
        // format.
        const QImage shown = Form4->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = Form4->Image1->Decoded().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(169, 193));
        // The picture is 174 by 199 and the box 169 by 193, so the last 5 columns and 6 rows are
        // cut off. Scaling would change the pixels that remain.
        QCOMPARE(shown, picture.copy(0, 0, 169, 193));
    }

    void scrollBarsAtTheControlsExtent()
    {
        EnterCode(HiddenCode);
        auto *area = Form4->findChild<QScrollArea *>();
        QVERIFY(area);
        // The furthest right edge decides the width. QRect::right() is left + width - 1, hence the
        // + 1 below: a label at 40 with a width of 200 ends at 240, beyond the picture's 233. The
        // height 289 is the picture's bottom, 96 + 193.
        int right = 64 + 169; // the picture box
        for (TLabel *label : {Form4->Label1, Form4->Label2, Form4->Label3})
            right = std::max(right, label->geometry().right() + 1);
        QCOMPARE(area->widget()->minimumSize(), QSize(right, 289));
        Form4->resize(area->widget()->minimumSize());
        QTRY_COMPARE(area->size(), area->widget()->minimumSize());
        // A bar that is merely not shown yet would pass the next check, so everything pending has
        // to be delivered first.
        QVERIFY(SettleEvents());
        QVERIFY(!area->horizontalScrollBar()->isVisible()
                && !area->verticalScrollBar()->isVisible());
        Form4->resize(area->widget()->minimumSize() - QSize(0, 1));
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        // Enlarging moves nothing.
        Form4->resize(600, 600);
        QTRY_COMPARE(area->size(), QSize(600, 600));
        QVERIFY(SettleEvents());
        QCOMPARE(Form4->Image1->geometry(), QRect(64, 96, 169, 193));
        QCOMPARE(Form4->Label1->pos(), QPoint(40, 32));
    }

    void keepsItsOwnColour()
    {
        // Set before Form4 exists, so that a colour taken over from the owner would be noticed.
        Form1->SetColor(clYellow);
        EnterCode(HiddenCode);
        QCOMPARE(Form4->Color(), clBtnFace);
        QCOMPARE(Form4->palette().color(QPalette::Window), ColorToQColor(clBtnFace));
        const QImage shot = Form4->grab().toImage();
        // The point lies clear of the labels and the picture, which start at x 40 and y 32 or
        // further in.
        QCOMPARE(shot.pixelColor(5, 5), ColorToQColor(clBtnFace));
    }

    void quizGoesOnMeanwhile()
    {
        EnterCode(HiddenCode);
        // Without this the code itself would be the answer. An empty box still counts as one,
        // taking the total from the 0 that EnterCode left to 1, which shows that the open window
        // does not block the main one.
        Form1->Edit1->clear();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 1"));
        QVERIFY(Form4->isVisible());
    }
};

DRILL_TEST_MAIN(TestAbout)
#include "tst_about.moc"
