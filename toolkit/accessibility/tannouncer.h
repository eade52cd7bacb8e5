#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class TNotificationCarrier;

// Says a line through the screen reader without moving the focus or showing
// anything. The line is carried by a hidden child of the window that the
// accessibility bridge presents as a notification; showing it again makes the
// screen reader speak its name. Nothing is built or sent while no assistive
// technology listens.
class TAnnouncer : public QObject
{
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget *window);

    // Whether an assistive technology listens; a line is only worth
    // composing then.
    static bool Listening();

    void Announce(const QString &text);

    // The line to say each time the program opens the window: what a sighted
    // user takes in at a glance. It is said once the window is active, once
    // per opening, and not when the window comes back from being minimised.
    void SetOpeningLine(std::function<QString()> line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SayOpeningLine();

    QWidget *m_window;
    QPointer<TNotificationCarrier> m_carrier;
    std::function<QString()> m_openingLine;
    bool m_openingUnsaid = false;
};
