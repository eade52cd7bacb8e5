// Texts no learner types, pasted into the answer box and submitted: each is
// simply a wrong answer, and the window carries on. A line break ends what a
// paste keeps, so that the answer before it counts.
#include "testapp.h"

#include <QClipboard>

namespace {

// Draws 6 and 7 by turns: every multiplication problem is 7*8, so that texts
// built around "56" really test the exact comparison.
class TSevenTimesEight final : public TRandomGenerator
{
public:
    std::int32_t Random(std::int32_t /*n*/) override
    {
        m_second = !m_second;
        return m_second ? 6 : 7;
    }
    void Randomize() override { }

private:
    bool m_second = false;
};

TSevenTimesEight g_sevenTimesEight;

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(ShowProgram(g_sevenTimesEight));
        QCOMPARE(Form1->Label2->text(), QStringLiteral("7*8=?"));
    }
    void cleanupTestCase() { StopProgram(); }

    void pastedTextIsAWrongAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("1 MB of digits") << QString(1 << 20, QLatin1Char('5'));
        QTest::newRow("Cyrillic") << QStringLiteral("пятьдесят шесть");
        QTest::newRow("emoji") << QStringLiteral("5\U0001F600 6");
        QTest::newRow("control characters") << QString::fromLatin1("\x01\x02\x1b\x7f"
                                                                   "56");
        QTest::newRow("lone surrogate") << (QStringLiteral("56") + QChar(0xD800));
        QTest::newRow("right-to-left mark") << QStringLiteral("\u200F56");
        QTest::newRow("full-width digits") << QStringLiteral("５６");
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٥٦");
        QTest::newRow("NUL inside") << QString::fromUtf16(u"5\u00006", 3);
    }
    void pastedTextIsAWrongAnswer()
    {
        QFETCH(QString, text);
        // Zero the counts; the problem stays.
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QCOMPARE(Form1->Label2->text(), QStringLiteral("7*8=?"));

        QGuiApplication::clipboard()->setText(text);
        Form1->Edit1->clear();
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!Form1->Edit1->text().isEmpty());
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);

        QCOMPARE(Form1->Session().AnswerCount(), 1);
        QCOMPARE(Form1->Session().MulCorrect(), 0);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Правильных ответов 0"));
        QCOMPARE(Form1->Label3->text(), QStringLiteral("Всего ответов: 1"));
        QVERIFY(Form1->Edit1->text().isEmpty());

        // Still responsive: events are processed and the next answer counts.
        QCoreApplication::processEvents();
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Session().AnswerCount(), 2);
        QCOMPARE(Form1->Label2->text(), QStringLiteral("7*8=?"));
    }

    // A paste keeps its text up to the first line break: the answer before
    // it counts, a tab stays and is wrong.
    void pastedLineBreakEndsTheAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("correct");
        QTest::newRow("56 and a line feed") << QStringLiteral("56\n") << QStringLiteral("56") << 1;
        QTest::newRow("56, CR LF, 34") << QStringLiteral("56\r\n34") << QStringLiteral("56") << 1;
        QTest::newRow("a line feed, 56") << QStringLiteral("\n56") << QString() << 0;
        QTest::newRow("56 and a tab") << QStringLiteral("56\t") << QStringLiteral("56\t") << 0;
    }
    void pastedLineBreakEndsTheAnswer()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(int, correct);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(text);
        Form1->Edit1->clear();
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form1->Edit1->text(), kept);
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(Form1->Session().AnswerCount(), 1);
        QCOMPARE(Form1->Session().MulCorrect(), correct);
        QCOMPARE(Form1->Label2->text(), QStringLiteral("7*8=?"));
    }

    void theRealAnswerStillCounts()
    {
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
        Form1->Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(Form1->Edit1, QStringLiteral("56"));
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(Form1->Session().MulCorrect(), 1);
    }
};

DRILL_TEST_MAIN(TestHostileInput)
#include "tst_hostile.moc"
