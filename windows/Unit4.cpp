#include "Unit4.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *Owner)
    : TForm(Owner)
{ }

void TForm4::BuildLayout()
{
    setupUi(this);
}
