#pragma once

#include "eventguard.h"

#include <QAction>
#include <QObject>

// Connects a menu item to its handler, a member of the form (or any other
// receiver) that takes the item as Sender. The handler runs as a
// button's does: an error escaping it is shown in the standard error message
// box right here and never unwinds through Qt's menu code.
template <class Receiver>
void ConnectMenuItem(QAction *item, Receiver *receiver, void (Receiver::*handler)(QObject *Sender))
{
    QObject::connect(item, &QAction::triggered, receiver, [item, receiver, handler] {
        RunEventHandler([&] { (receiver->*handler)(item); });
    });
}
