/*
 * Binds F10 to the first menu that is visible and enabled when the key is pressed.
 */
#include "menubarkey.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>

void OpenMenuBarByF10(QMainWindow *window)
{
    // menuWidget only looks; menuBar() would create an empty bar in a window without one.
    auto *bar = qobject_cast<QMenuBar *>(window->menuWidget());
    if (bar == nullptr)
        return;
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), window);
    QObject::connect(key, &QShortcut::activated, bar, [bar] {
        for (QAction *menu : bar->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                return;
            }
        }
    });
}
