#include "Unit2.h"

#include "Unit1.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *owner)
    : TForm(owner)
{ }

void TForm2::BuildLayout()
{
    setupUi(this);
}

QString TForm2::OpeningLine() const
{
    // The frame's caption lies outside the buttons' own names; say it with
    // the colour that is checked whenever the window opens.
    for (const QRadioButton *colour : {RadioButton1, RadioButton2, RadioButton3}) {
        if (colour->isChecked())
            return RadioGroup1->title() + QStringLiteral(": ") + colour->text();
    }
    return RadioGroup1->title();
}

// The main window outlives this one, which it owns, so Form1 is always set here.
void TForm2::RadioButton1Click(QObject * /*sender*/)
{
    Form1->SetColor(clBtnFace);
}

void TForm2::RadioButton2Click(QObject * /*sender*/)
{
    Form1->SetColor(clBlue);
}

void TForm2::RadioButton3Click(QObject * /*sender*/)
{
    Form1->SetColor(clYellow);
}
