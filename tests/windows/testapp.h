#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "Unit4.h"
#include "tapplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

// Each test gets the program as it is right after start-up: a fresh main
// window (which takes the secondary windows with it) and null references.
// Arguments, if any, go to the main window's constructor after its owner.
template <class... Args> void StartProgram(Args &&...arguments)
{
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form4 = nullptr;
    Application->CreateForm(Form1, std::forward<Args>(arguments)...);
}

// A point in a control's bottom-right corner: a click there must count too.
inline QPoint Corner(QWidget *w)
{
    return {w->width() - 2, w->height() - 2};
}

// Shows the main window as the event loop does at start-up.
template <class... Args> bool ShowProgram(Args &&...arguments)
{
    StartProgram(std::forward<Args>(arguments)...);
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1);
}

// Delivers what is pending (posted events, queued calls, zero timers, the
// window system's events) and what that brings in turn, until a round
// delivers nothing. Whatever a resize or a layout request still decides, such
// as a scroll bar that a queued check shows, has then happened. False if the
// events never run dry.
inline bool SettleEvents()
{
    class TCounter : public QObject
    {
    public:
        int Count = 0;

    protected:
        bool eventFilter(QObject * /*watched*/, QEvent * /*event*/) override
        {
            ++Count;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    bool dry = false;
    for (int round = 0; round < 1000 && !dry; ++round) {
        counter.Count = 0;
        QCoreApplication::processEvents();
        dry = counter.Count == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return dry;
}

inline void StopProgram()
{
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form4 = nullptr;
}

// Answers the next modal message box from inside its own event loop and
// hands back its text; returns an empty string if none appeared.
class TMessageBoxCatcher
{
public:
    TMessageBoxCatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_text = box->text();
                m_title = box->windowTitle();
                m_icon = box->icon();
                ++m_count;
                box->accept();
            }
        });
        m_timer.start();
    }
    QString Text() const { return m_text; }
    QString Title() const { return m_title; }
    QMessageBox::Icon Icon() const { return m_icon; }
    int Count() const { return m_count; }

private:
    QTimer m_timer;
    QString m_text;
    QString m_title;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    int m_count = 0;
};

// The tests run inside the program's own application object.
#define DRILL_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TApplication application;                                                                  \
        Application->Initialize();                                                                 \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
