#include "controlpalette.h"

#include <QPalette>
#include <QWidget>

void KeepOwnWindowColor(QWidget *control)
{
    QPalette palette = control->palette();
    // Setting the role explicitly marks it as the control's own.
    palette.setColor(QPalette::Window, palette.color(QPalette::Window));
    control->setPalette(palette);
}
