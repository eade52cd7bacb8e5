#include "tcolor.h"

#include <QApplication>
#include <QPalette>

namespace {

constexpr TColor SystemColorFlag = 0xFF000000;

} // namespace

QColor ColorToQColor(TColor color)
{
    // The one system colour the program uses is the button face.
    if ((color & SystemColorFlag) == SystemColorFlag)
        return QApplication::palette().color(QPalette::Button);
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}
