#pragma once

#include "quizsession.h"
#include "tannouncer.h"
#include "tform.h"
#include "ui_Unit1.h"

#include <QString>

#include <cstdint>

// The drill's main window: one problem in large type, the answer box, the
// counts, the two modes, and the menu.
class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *Owner = nullptr);
    // The problems are drawn from Random rather than the program's generator.
    TForm1(QWidget *Owner, TRandomGenerator &Random);

    const TQuizSession &Session() const { return m_session; }

public slots:
    void Button1Click(QObject *Sender);
    void FormCreate(QObject *Sender);
    void Button2Click(QObject *Sender);
    void RadioButton2Click(QObject *Sender);
    void RadioButton1Click(QObject *Sender);
    void N4Click(QObject *Sender = nullptr);
    void N3Click(QObject *Sender = nullptr);
    void Edit1KeyPress(QObject *Sender, QChar &Key);

protected:
    void BuildLayout() override;

private:
    void ShowQuizTexts();
    void FocusAnswerBox();
    std::int64_t CorrectCount() const;
    // For the screen reader: an optional verdict, both counts as the labels
    // show them, then the problem that now stands.
    void AnnounceQuizTexts(const QString &verdict = {});

    TQuizSession m_session;
    TAnnouncer *m_announcer = nullptr;
};

// Typed into the answer box before "Обнулить", it opens the About window.
inline const QString HiddenCode = QStringLiteral("487362");

extern TForm1 *Form1;
