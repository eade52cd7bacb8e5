/*
 * Resolves each action's OnClick name to a slot through the form's meta-object when connecting, so
 * a click only invokes the method already found.
 */
#include "tmenuitem.h"

#include "eventguard.h"

#include <QAction>
#include <QMetaMethod>

#include <stdexcept>
#include <string>

void ConnectMenuItem(QAction *item, QObject *receiver)
{
    const QByteArray name = item->property("OnClick").toString().toLatin1();
    if (name.isEmpty())
        return;
    const QMetaObject *type = receiver->metaObject();
    // For OnClick "OpenClick" this looks up "OpenClick(QObject*)", the normalized signature that
    // indexOfMethod matches.
    const int index = type->indexOfMethod(name + "(QObject*)");
    if (index < 0) {
        // A layout that names a handler the form lacks cannot be built.
        throw std::logic_error("no handler " + name.toStdString() + " for menu item "
                               + item->objectName().toStdString());
    }
    const QMetaMethod handler = type->method(index);
    // With receiver as context, destroying either object ends the connection, so the captured
    // pointers are not used afterwards.
    QObject::connect(item, &QAction::triggered, receiver, [item, receiver, handler] {
        RunEventHandler(
            [&] { handler.invoke(receiver, Qt::DirectConnection, Q_ARG(QObject *, item)); });
    });
}

void ConnectMenuItems(QObject *form)
{
    // The search is recursive; a second call would connect again and run each handler twice per
    // click.
    for (QAction *item : form->findChildren<QAction *>())
        ConnectMenuItem(item, form);
}
