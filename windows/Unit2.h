#pragma once

#include "tform.h"
#include "ui_Unit2.h"

// The Properties window: picks the main window's colour.
class TForm2 : public TForm, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *Owner);

public slots:
    void RadioButton1Click(QObject *Sender);
    void RadioButton2Click(QObject *Sender);
    void RadioButton3Click(QObject *Sender);

protected:
    void BuildLayout() override;
};

extern TForm2 *Form2;
