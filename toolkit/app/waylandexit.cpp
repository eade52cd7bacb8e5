#include "waylandexit.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

void EndNowOnWayland(int status)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // Nothing of the program's is left to save: only what Qt would free.
    std::fflush(nullptr);
    std::_Exit(status);
}
