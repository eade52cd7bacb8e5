// The input box's paste on Qt's offscreen platform: the pasted text up to its
// first line break, as one undo step, by keys and from the context menu.
#include "tedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>

class TestEdit : public QObject
{
    Q_OBJECT

private slots:
    void firstLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("line feed after") << QStringLiteral("12\n") << QStringLiteral("12");
        QTest::newRow("CR LF between") << QStringLiteral("12\r\n34") << QStringLiteral("12");
        QTest::newRow("CR alone") << QStringLiteral("12\r34") << QStringLiteral("12");
        QTest::newRow("break first") << QStringLiteral("\n12") << QString();
        QTest::newRow("no break") << QStringLiteral("12") << QStringLiteral("12");
        QTest::newRow("tab and others stay")
            << QStringLiteral("1\t2 \u2028x\v\f") << QStringLiteral("1\t2 \u2028x\v\f");
        QTest::newRow("empty") << QString() << QString();
    }

    void firstLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(FirstLine(text), kept);
    }

    // Typed text, a paste, and undo: the paste goes alone, the typing stays.
    void pasteIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("after typing")
            << QStringLiteral("4") << false << QStringLiteral("12\n") << QStringLiteral("412");
        QTest::newRow("over a selection")
            << QStringLiteral("45") << true << QStringLiteral("12\r\n34") << QStringLiteral("12");
        QTest::newRow("a break first, over a selection")
            << QStringLiteral("45") << true << QStringLiteral("\n12") << QString();
        QTest::newRow("into an empty box")
            << QString() << false << QStringLiteral("7\n") << QStringLiteral("7");
    }

    void pasteIsOneUndoStep()
    {
        QFETCH(QString, typed);
        QFETCH(bool, selectAll);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        TEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClicks(&box, typed);
        if (selectAll)
            box.selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), after);
        box.undo();
        QCOMPARE(box.text(), typed);
        // Typing after a paste that left text is a step of its own (after
        // the removal of a selection alone Qt joins them, as after Delete).
        if (after.isEmpty())
            return;
        box.redo();
        QTest::keyClicks(&box, QStringLiteral("9"));
        box.undo();
        QCOMPARE(box.text(), after);
    }

    // Shift+Insert and the context menu's paste take the same cut.
    void otherWaysToPaste()
    {
        TEdit box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QApplication::clipboard()->setText(QStringLiteral("3\n4"));
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(box.text(), QStringLiteral("3"));

        QMenu *shown = nullptr;
        QTimer::singleShot(0, [&] {
            shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (shown == nullptr)
                return;
            for (QAction *action : shown->actions()) {
                if (action->text().startsWith(QStringLiteral("&Paste")))
                    action->trigger();
            }
            shown->close();
        });
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  box.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&box, &request);
        QTRY_VERIFY(shown != nullptr);
        QCOMPARE(box.text(), QStringLiteral("33"));
    }
};

QTEST_MAIN(TestEdit)

#include "tst_edit.moc"
