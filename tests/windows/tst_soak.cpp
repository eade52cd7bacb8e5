// A long session through the main window: 100 000 answers typed key by key
// into the answer box, with mode changes, resets, and both secondary windows
// opened and closed in between. Memory stays flat (no undo history or other
// per-keystroke state survives an answer) and no window is ever created twice.
#include "testapp.h"

#include <QFile>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool RunsUnderAddressSanitizer = true;
#else
constexpr bool RunsUnderAddressSanitizer = false;
#endif

long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void Answer(const QString &text)
{
    QTest::keyClicks(Form1->Edit1, text);
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void hundredThousandAnswers()
    {
        const long firstKiB = ResidentKiB();
        QVERIFY(ShowProgram());
        constexpr int answers = 100000;
        constexpr int warmUp = 2000;
        long startKiB = 0;
        TForm2 *properties = nullptr;
        TForm4 *about = nullptr;
        long counted = 0;

        for (int i = 0; i < answers; ++i) {
            if (i == warmUp)
                startKiB = ResidentKiB();
            Form1->Edit1->setFocus(Qt::TabFocusReason);
            Answer(i % 3 == 0 ? QStringLiteral("56") : QString::number(i % 101));
            ++counted;
            // The answer emptied the box: there is nothing to take back.
            if (Form1->Edit1->isUndoAvailable())
                QFAIL(qPrintable(QStringLiteral("undo available after answer %1").arg(i)));
            if (i % 997 == 0) {
                QTest::mouseClick(i % 2 ? Form1->RadioButton1 : Form1->RadioButton2, Qt::LeftButton,
                                  {}, QPoint(2, 2));
                counted = 0;
            }
            if (i % 1499 == 0) {
                Form1->N3->trigger();
                if (properties == nullptr)
                    properties = Form2;
                QCOMPARE(Form2, properties);
                Form2->close();
            }
            if (i % 2003 == 0) {
                QTest::keyClicks(Form1->Edit1, HiddenCode);
                QTest::mouseClick(Form1->Button2, Qt::LeftButton);
                counted = 0;
                if (about == nullptr)
                    about = Form4;
                QCOMPARE(Form4, about);
                QTRY_COMPARE(Form4->Image1->DecodeCount(), 1);
                Form4->close();
            }
            if (i % 5000 == 4999)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        const long endKiB = ResidentKiB();
        qInfo("resident size: %ld KiB at start, %ld KiB after %d answers, %ld KiB after %d",
              firstKiB, startKiB, warmUp, endKiB, answers);

        QCOMPARE(Form1->Session().AnswerCount(), static_cast<int>(counted));
        QCOMPARE(Form1->findChildren<TForm2 *>().size(), 1);
        QCOMPARE(Form1->findChildren<TForm4 *>().size(), 1);
        QVERIFY(Form2 != nullptr && Form4 != nullptr);
        // Flat: a leak of even 100 bytes an answer would show as ~10 MiB.
        // The address sanitizer keeps freed memory in quarantine, so there
        // the resident size says nothing; its leak checker runs at exit.
        if (!RunsUnderAddressSanitizer)
            QVERIFY2(endKiB - startKiB < 4 * 1024,
                     qPrintable(QStringLiteral("grew by %1 KiB").arg(endKiB - startKiB)));
        StopProgram();
    }
};

DRILL_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
