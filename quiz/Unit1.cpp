#include "Unit1.h"

#include "Unit2.h"
#include "Unit4.h"
#include "random.h"
#include "tannouncer.h"

#include <QStringList>

TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *owner)
    : TForm1(owner, ProgramRandom())
{ }

TForm1::TForm1(QWidget *owner, TRandomGenerator &random)
    : TForm(owner)
    , m_session(random)
{ }

void TForm1::BuildLayout()
{
    setupUi(this);
}

QString TForm1::OpeningLine() const
{
    return Label2->text();
}

void TForm1::ShowQuizTexts()
{
    Label3->setText(QString::fromStdString(m_session.TotalText()));
    Label1->setText(QString::fromStdString(m_session.CorrectText()));
    Label2->setText(QString::fromStdString(m_session.ProblemText()));
    // Heard whenever the focus comes into the box.
    Edit1->setAccessibleDescription(Label2->text());
}

std::int64_t TForm1::CorrectCount() const
{
    return std::int64_t{m_session.MulCorrect()} + m_session.DivCorrect();
}

void TForm1::AnnounceQuizTexts(const QString &verdict)
{
    if (!TAnnouncer::Listening())
        return;
    QStringList lines;
    if (!verdict.isEmpty())
        lines << verdict;
    lines << Label3->text() << Label1->text() << Label2->text();
    Announcer()->Announce(lines.join(QStringLiteral(". ")));
}

void TForm1::FocusAnswerBox()
{
    // Coming from another control, the whole text becomes selected.
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::FormCreate(QObject * /*sender*/)
{
    m_session.Start();
    ShowQuizTexts();
}

void TForm1::Button1Click(QObject * /*sender*/)
{
    FocusAnswerBox();
    const std::int64_t correctBefore = CorrectCount();
    m_session.SubmitAnswer(Edit1->text().toStdString());
    Edit1->clear();
    ShowQuizTexts();
    AnnounceQuizTexts(CorrectCount() > correctBefore ? QStringLiteral("Верно")
                                                     : QStringLiteral("Неверно"));
}

void TForm1::Button2Click(QObject * /*sender*/)
{
    m_session.Reset();
    FocusAnswerBox();
    ShowQuizTexts();
    AnnounceQuizTexts();
    if (Edit1->text() == HiddenCode)
        ShowOnDemand(Form4);
}

void TForm1::RadioButton1Click(QObject * /*sender*/)
{
    FocusAnswerBox();
    m_session.SelectMultiplication();
    ShowQuizTexts();
    AnnounceQuizTexts();
}

void TForm1::RadioButton2Click(QObject * /*sender*/)
{
    FocusAnswerBox();
    m_session.SelectDivision();
    ShowQuizTexts();
    AnnounceQuizTexts();
}

void TForm1::N3Click(QObject * /*sender*/)
{
    ShowOnDemand(Form2);
}

void TForm1::N4Click(QObject * /*sender*/)
{
    close();
}

void TForm1::Edit1KeyPress(QObject * /*sender*/, QChar &key)
{
    if (key == QChar(u'\r'))
        Button1->click();
}
