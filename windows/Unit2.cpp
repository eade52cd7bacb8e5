#include "Unit2.h"

#include "Unit1.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *Owner)
    : TForm(Owner)
{ }

void TForm2::BuildLayout()
{
    setupUi(this);
}

// The main window outlives this one, which it owns, so Form1 is always set here.
void TForm2::RadioButton1Click(QObject * /*Sender*/)
{
    Form1->SetColor(clBtnFace);
}

void TForm2::RadioButton2Click(QObject * /*Sender*/)
{
    Form1->SetColor(clBlue);
}

void TForm2::RadioButton3Click(QObject * /*Sender*/)
{
    Form1->SetColor(clYellow);
}
