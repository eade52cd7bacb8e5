#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the client area's controls anchored to its bottom edge (Anchors
// "akLeft,akBottom" in the layout) at their designed distance from it as
// the client area's height changes. Watches the client area, and is its
// child; does nothing where no control is anchored so.
class TBottomAnchors : public QObject
{
    Q_OBJECT

public:
    // designedHeight: the client area's height in the layout.
    TBottomAnchors(QWidget *client, int designedHeight);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FollowBottomAnchors();

    QWidget *m_client;
    struct BottomAnchor {
        QPointer<QWidget> control;
        int distance;
    };
    QList<BottomAnchor> m_anchors;
};
