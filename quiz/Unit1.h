#pragma once

#include "quizsession.h"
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
    explicit TForm1(QWidget *owner = nullptr);
    // The problems are drawn from random rather than the program's generator.
    TForm1(QWidget *owner, TRandomGenerator &random);

    const TQuizSession &Session() const { return m_session; }

public slots:
    void Button1Click(QObject *sender);
    void FormCreate(QObject *sender);
    void Button2Click(QObject *sender);
    void RadioButton2Click(QObject *sender);
    void RadioButton1Click(QObject *sender);
    void N4Click(QObject *sender = nullptr);
    void N3Click(QObject *sender = nullptr);
    void Edit1KeyPress(QObject *sender, QChar &key);

protected:
    void BuildLayout() override;
    QString OpeningLine() const override;

private:
    void ShowQuizTexts();
    void FocusAnswerBox();
    std::int64_t CorrectCount() const;
    // For the screen reader: an optional verdict, both counts as the labels
    // show them, then the problem that now stands.
    void AnnounceQuizTexts(const QString &verdict = {});

    TQuizSession m_session;
};

// Typed into the answer box before "Обнулить", it opens the About window.
inline const QString HiddenCode = QStringLiteral("487362");

extern TForm1 *Form1;
