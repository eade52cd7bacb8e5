#include "Unit1.h"

#include "Unit2.h"
#include "Unit4.h"
#include "random.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *Owner)
    : TForm1(Owner, ProgramRandom())
{ }

TForm1::TForm1(QWidget *Owner, TRandomGenerator &Random)
    : TForm(Owner)
    , m_session(Random)
{ }

void TForm1::BuildLayout()
{
    setupUi(this);
}

void TForm1::ShowQuizTexts()
{
    Label3->setText(QString::fromStdString(m_session.TotalText()));
    Label1->setText(QString::fromStdString(m_session.CorrectText()));
    Label2->setText(QString::fromStdString(m_session.ProblemText()));
}

void TForm1::FocusAnswerBox()
{
    // Coming from another control, the whole text becomes selected.
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::FormCreate(QObject * /*Sender*/)
{
    m_session.Start();
    ShowQuizTexts();
}

void TForm1::Button1Click(QObject * /*Sender*/)
{
    FocusAnswerBox();
    m_session.SubmitAnswer(Edit1->text().toStdString());
    Edit1->clear();
    ShowQuizTexts();
}

void TForm1::Button2Click(QObject * /*Sender*/)
{
    m_session.Reset();
    FocusAnswerBox();
    ShowQuizTexts();
    if (Edit1->text() == HiddenCode)
        ShowOnDemand(Form4);
}

void TForm1::RadioButton1Click(QObject * /*Sender*/)
{
    FocusAnswerBox();
    m_session.SelectMultiplication();
    ShowQuizTexts();
}

void TForm1::RadioButton2Click(QObject * /*Sender*/)
{
    FocusAnswerBox();
    m_session.SelectDivision();
    ShowQuizTexts();
}

void TForm1::N3Click(QObject * /*Sender*/)
{
    ShowOnDemand(Form2);
}

void TForm1::N4Click(QObject * /*Sender*/)
{
    close();
}

void TForm1::Edit1KeyPress(QObject * /*Sender*/, QChar &Key)
{
    if (Key == QChar(u'\r'))
        Button1->Click();
}
