/*
 * Measures once, at construction, how far each bottom-anchored direct child lies from the designed
 * bottom edge, and restores that distance on each resize of the client area.
 */
#include "tbottomanchors.h"

#include <QEvent>
#include <QLatin1String>
#include <QVariant>
#include <QWidget>

TBottomAnchors::TBottomAnchors(QWidget *client, int designedHeight)
    : QObject(client)
    , m_client(client)
{
    // QRect::bottom() is one less than top plus height: a control at 70, 20 high, in a design of
    // 100 gives 100 - 89 - 1 = 10.
    for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->property("Anchors").toString().contains(QLatin1String("akBottom")))
            m_anchors.append({control, designedHeight - control->geometry().bottom() - 1});
    }
    if (!m_anchors.isEmpty())
        client->installEventFilter(this);
}

bool TBottomAnchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize)
        FollowBottomAnchors();
    return QObject::eventFilter(watched, event);
}

void TBottomAnchors::FollowBottomAnchors()
{
    for (const BottomAnchor &anchor : std::as_const(m_anchors)) {
        QWidget *control = anchor.control.data();
        if (control != nullptr)
            control->move(control->x(), m_client->height() - anchor.distance - control->height());
    }
}
