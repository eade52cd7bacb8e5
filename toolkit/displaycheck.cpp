#include "displaycheck.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_held;

// While the application object opens the display, Qt's messages are held
// back: if it fails, only the one line below is printed.
void HoldDuringStartUp(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs("multiplication-drill: no graphical display could be opened; start it from a "
                   "desktop session.\n",
                   stderr);
        std::_Exit(1);
    }
    g_held.push_back({type, context.category != nullptr ? context.category : "", text});
}

// Runs from the application object's constructor once the display is open.
void ReleaseHeldMessages()
{
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &message : g_held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    g_held.clear();
}

} // namespace

void ExitQuietlyWithoutDisplay()
{
    g_previousHandler = qInstallMessageHandler(HoldDuringStartUp);
    qAddPreRoutine(ReleaseHeldMessages);
}
