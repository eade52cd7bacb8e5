/*
 * Sets QT_QPA_PLATFORM to xcb if it is unset while DISPLAY and WAYLAND_DISPLAY are both non-empty.
 */
#include "platformchoice.h"

#include <QByteArray>
#include <QtGlobal>

void PreferX11WhereBothExist()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}
