#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QTimer;
class QWidget;

// A fixed border: the window may be maximised, but in its normal state it
// keeps its size whatever the edges are dragged to, and goes back to where
// it stood in that size. Watches the window it is given, and is its child.
class TFixedSizeKeeper : public QObject
{
    Q_OBJECT

public:
    TFixedSizeKeeper(QWidget *window, QSize fixedSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void KeepFixedSize(bool fromWindowManager);
    void RestoreFixedSize();
    void AskForFixedSize();
    void RememberFixedPlace();
    QSize InScreenPixels(QSize size) const;

    QWidget *m_window;
    QSize m_fixedSize;
    QPoint m_fixedPlace;
    bool m_fixedPlaceKnown = false;
    int m_refusedRequests = 0;
    QTimer *m_fixedSizeCheck = nullptr;
};
