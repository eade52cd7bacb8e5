/*
 * Turns a window's dynamic properties into a TDesignedWindow; a property that was not set reads as
 * 0, false or an empty string, so missing sizes give an empty QSize.
 */
#include "designedwindow.h"

#include <QObject>
#include <QVariant>

TDesignedWindow ReadDesignedWindow(const QObject *window)
{
    const auto number = [window](const char *name) { return window->property(name).toInt(); };
    TDesignedWindow design;
    // Both are needed: Left alone keeps the place at (-1, -1).
    if (window->property("Left").isValid() && window->property("Top").isValid())
        design.place = QPoint(number("Left"), number("Top"));
    design.outerSize = QSize(number("Width"), number("Height"));
    design.keepDesignedPlace = window->property("KeepDesignedPlace").toBool();
    design.clientSize = QSize(number("ClientWidth"), number("ClientHeight"));
    design.fixedBorder = window->property("BorderStyle").toString() == QLatin1String("bsSingle");
    design.autoScroll = window->property("AutoScroll").toBool();
    return design;
}
