#include "tcolor.h"

#include <QApplication>
#include <QPalette>

namespace {

constexpr TColor SystemColorFlag = 0xFF000000;

} // namespace

QColor ColorToQColor(TColor Color)
{
    // The one system colour the program uses is the button face.
    if ((Color & SystemColorFlag) == SystemColorFlag)
        return QApplication::palette().color(QPalette::Button);
    return QColor(static_cast<int>(Color & 0xFFu), static_cast<int>((Color >> 8) & 0xFFu),
                  static_cast<int>((Color >> 16) & 0xFFu));
}
