#pragma once

#include <QList>
#include <QObject>
#include <QSize>

class QWidget;

// The designed outer size on Wayland, where the compositor settles a
// window's frame only once the window is shown: it draws the title bar
// itself (and tells the program nothing of its height), or leaves it to Qt,
// which then reports its frame. Qt may frame the window for a moment before
// the compositor has answered. Each time Qt reports another frame, the
// window's size is the designed outer size less that frame again, unless
// the window has a size no frame gave it (the user's). Watches the window
// it is given, and is its child.
class TWaylandOuterSize : public QObject
{
    Q_OBJECT

public:
    // Off the Wayland platform nothing is kept.
    static void Keep(QWidget *window, QSize outerSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TWaylandOuterSize(QWidget *window, QSize outerSize);
    void FollowFrame();

    QWidget *m_window;
    QSize m_outerSize;
    // The sizes the frames Qt has reported so far give the window.
    QList<QSize> m_framedSizes;
};
