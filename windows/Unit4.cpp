#include "Unit4.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *owner)
    : TForm(owner)
{ }

void TForm4::BuildLayout()
{
    setupUi(this);
}

QString TForm4::OpeningLine() const
{
    // Nothing here takes the focus, so the screen reader would read none of
    // it: the lines and the picture are said whenever the window opens.
    return Label1->text() + Label2->text() + QStringLiteral(". ") + Label3->text()
        + QStringLiteral(". ") + Image1->accessibleName() + QStringLiteral(": ")
        + Image1->accessibleDescription();
}
