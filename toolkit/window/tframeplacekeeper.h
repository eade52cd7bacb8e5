#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <optional>

class QWidget;

// Keeps a shown window's outer place, designed or where the learner moved
// it, when the window manager stops without putting its windows back (a
// crash, or killed) and one is started again. The X server then leaves the
// window where it stood inside its frame, and the next window manager would
// put the frame's corner there: each restart would move the window by its
// frame's left and top. The window is put back as a window manager that
// exits in order leaves it, and once framed again it asks for its place
// once more, for a window manager that framed it before it was put back.
// Does nothing off X. Is the window's child.
class TFramePlaceKeeper : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit TFramePlaceKeeper(QWidget *window);
    ~TFramePlaceKeeper() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void FollowFrame();

    QWidget *m_window;
    std::uint32_t m_frameExtentsAtom = 0;
    std::optional<QPoint> m_framePlace;
    // Left on the root window by a window manager that stopped, until the
    // next one frames it.
    bool m_unframed = false;
};
