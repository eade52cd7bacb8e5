#include "layoutadoption.h"

#include "designfont.h"
#include "focusnavigator.h"

#include <QApplication>
#include <QList>
#include <QMainWindow>
#include <QScrollArea>
#include <QVariant>

void AdoptDesignFonts(QMainWindow *form)
{
    form->setFont(DesignFont(form->font()));
    for (QWidget *control : form->findChildren<QWidget *>()) {
        if (control->testAttribute(Qt::WA_SetFont) && !control->isWindow())
            control->setFont(DesignFont(control->font()));
    }
    // The menu bar is Qt's own text, in the desktop's font as its menus are,
    // every attribute of it: one taken from the form's font (its style hint)
    // would cost a font engine and a fallback search of its own.
    if (QWidget *menu = form->menuWidget()) {
        QFont desktop = QApplication::font(menu);
        desktop.setResolveMask(QFont::AllPropertiesResolved);
        menu->setFont(desktop);
    }
}

void ScaleFonts(QMainWindow *form, qreal factor)
{
    const auto scaled = [factor](QFont font) {
        font.setPointSizeF(font.pointSizeF() * factor);
        return font;
    };
    QWidget *menu = form->menuWidget();
    form->setFont(scaled(form->font()));
    for (QWidget *control : form->findChildren<QWidget *>()) {
        const bool inMenuBar = menu != nullptr && (control == menu || menu->isAncestorOf(control));
        if (control->testAttribute(Qt::WA_SetFont) && !control->isWindow() && !inMenuBar)
            control->setFont(scaled(control->font()));
    }
}

void ScaleControls(QWidget *client, qreal scale)
{
    const auto scaled = [scale](int pixels) { return qRound(pixels * scale); };
    for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow())
            continue;
        const QRect designed = control->geometry();
        control->setGeometry(scaled(designed.x()), scaled(designed.y()), scaled(designed.width()),
                             scaled(designed.height()));
    }
}

void AdoptNavigation(QWidget *form)
{
    // The layout's tab order is Qt's focus chain: uic sets it from the
    // layout's tab stops.
    QList<QWidget *> controls;
    for (QWidget *w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain()) {
        const bool navigable = w->focusPolicy() != Qt::NoFocus || w->property("TabStop").isValid();
        if (navigable && !w->isWindow() && w->window() == form)
            controls.append(w);
    }
    new TFocusNavigator(form, controls);
}

QScrollArea *AdoptScrolling(QMainWindow *form)
{
    QWidget *content = form->takeCentralWidget();
    if (content == nullptr)
        return nullptr;
    // The controls' extent: scroll bars appear once the client area is smaller.
    QRect extent;
    for (QWidget *control : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        extent = extent.united(control->geometry());
    content->setMinimumSize(extent.right() + 1, extent.bottom() + 1);

    auto *scrollArea = new QScrollArea(form);
    scrollArea->setObjectName(QStringLiteral("AutoScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll area is plumbing: it must neither take the focus nor be a tab stop.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(content);
    form->setCentralWidget(scrollArea);
    return scrollArea;
}
