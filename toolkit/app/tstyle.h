#pragma once

#include <QProxyStyle>

// The style Qt picked for the desktop, unchanged in every drawing. Only the
// menu bar's overflow button gets its icon when the icon is first used, not
// when each menu bar is created: the style reads that icon from a file, and
// Qt's format detection then loads every image format plugin it has, to ask
// each whether it reads the file. The button shows only where a menu bar is
// too narrow for its menus.
class TStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes over base, which must not be the application's style any more
    // once this one is set in its place.
    explicit TStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
