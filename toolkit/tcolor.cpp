#include "tcolor.h"

#include <QApplication>
#include <QPalette>

namespace {

constexpr TColor SystemColorFlag = 0xFF000000;

QPalette::ColorRole SystemColorRole(unsigned index)
{
    switch (index) {
    case 5: // window background
        return QPalette::Base;
    case 8: // window text
        return QPalette::Text;
    case 15: // button face
    default:
        return QPalette::Button;
    }
}

} // namespace

QColor ColorToQColor(TColor Color)
{
    if ((Color & SystemColorFlag) == SystemColorFlag)
        return QApplication::palette().color(SystemColorRole(Color & 0xFFu));
    return QColor(static_cast<int>(Color & 0xFFu), static_cast<int>((Color >> 8) & 0xFFu),
                  static_cast<int>((Color >> 16) & 0xFFu));
}
