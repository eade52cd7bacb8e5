/*
 * Filters the key presses of a fixed list of controls and moves the focus itself. The event filter
 * turns a key into a direction, and Step looks through the list for the next control that can take
 * the focus. Handled keys are swallowed, so neither the control nor Qt's own focus order acts on
 * them.
 */
#include "focusnavigator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace {

// A radio button counts only while checked, so Tab enters a group at its current choice. Other
// controls need a true "TabStop" property; without one, only the arrows reach them.
bool IsTabStop(const QWidget *control)
{
    if (const auto *radio = qobject_cast<const QRadioButton *>(control))
        return radio->isChecked();
    return control->property("TabStop").toBool();
}

} // namespace

TFocusNavigator::TFocusNavigator(QObject *parent, const QList<QWidget *> &controls)
    : QObject(parent)
{
    for (QWidget *control : controls) {
        // Held as a QPointer, so a control destroyed later turns null and Controls leaves it out.
        m_controls.append(control);
        control->installEventFilter(this);
    }
}

QList<QWidget *> TFocusNavigator::Controls() const
{
    QList<QWidget *> controls;
    for (const auto &control : m_controls) {
        if (control)
            controls.append(control);
    }
    return controls;
}

bool TFocusNavigator::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusIn && control != nullptr) {
        // The style marks the focused control only once the Tab key has moved
        // the focus; a keyboard user must see where it is from the start.
        control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (control == nullptr || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;

    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Shift+Tab may arrive as Backtab or as Tab with Shift held; both go backward.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (QWidget *target = Step(control, forward, true))
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        // In the input box the arrows move the caret.
        if (qobject_cast<QLineEdit *>(control) != nullptr)
            return false;
        const bool forward = key->key() == Qt::Key_Right || key->key() == Qt::Key_Down;
        if (QWidget *target = Step(control, forward, false)) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // setChecked emits toggled but not clicked, so code that must notice arrow keys has to
            // listen to toggled.
            if (auto *radio = qobject_cast<QRadioButton *>(target); radio && !radio->isChecked())
                radio->setChecked(true);
        }
        return true;
    }
    default:
        return false;
    }
}

QWidget *TFocusNavigator::Step(QWidget *from, bool forward, bool tabStopsOnly) const
{
    const QList<QWidget *> controls = Controls();
    const auto count = controls.size();
    const auto start = controls.indexOf(from);
    // A control missing from the list has index -1 and no neighbours to step to.
    if (count == 0 || start < 0)
        return nullptr;
    for (qsizetype offset = 1; offset <= count; ++offset) {
        // Adding count - offset steps back without a negative index: with 4 controls, from 0,
        // offset 1 gives (0 + 3) % 4 = 3, the last. At offset 4 the search is back at the start,
        // so a lone tab stop finds itself.
        const qsizetype index = (start + (forward ? offset : count - offset)) % count;
        QWidget *candidate = controls.at(index);
        if (!candidate->isVisible() || !candidate->isEnabled())
            continue;
        if (!tabStopsOnly || IsTabStop(candidate))
            return candidate;
    }
    return nullptr;
}
