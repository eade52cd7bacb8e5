#pragma once

#include "designedwindow.h"

#include <QObject>

class QTimer;
class QWidget;

// Where a top-level window opens and how large its frame is. The designed
// place is the outer frame's top-left corner in the screen's own pixels (or
// none, to leave the place to the window manager), and the designed outer
// size the frame's (or none). Once the window is framed it stands exactly
// at the designed pixels, or is moved just enough to lie on the screen
// unless told to keep the designed place; a designed outer size larger than
// the screen's available area is cut to it, unless told to keep the
// designed place (and with it the size). Where Qt has only a window
// manager's wrong word for the window's place, Qt is told the real one.
// Watches the window it is given, and is its child.
class TWindowPlacement : public QObject
{
    Q_OBJECT

public:
    TWindowPlacement(QWidget *window, const TDesignedWindow &design);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool HasDesignedPlace() const;
    void ApplyOuterSize();
    void TakeOuterSize(int frameWidth, int frameHeight);
    void PlaceExactly(bool afterOwnResize);
    QPoint PlaceOnScreen() const;
    QSize LargestClientOnScreen() const;
    bool QtPlacesExactly() const;
    QPoint FromScreenPixels(QPoint position) const;

    QWidget *m_window;
    TDesignedWindow m_design;
    bool m_outerSizePending = false;
    bool m_placed = false;
    QTimer *m_outerSizeFallback = nullptr;
};
