/*
 * Three radio buttons each have a click slot that passes a fixed colour straight to Form1, so this
 * class stores no choice itself.
 */
#pragma once

#include "tform.h"
#include "ui_Unit2.h"

// The Properties window: picks the main window's colour.
class TForm2 : public TForm, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *owner);

public slots:
    void RadioButton1Click(QObject *sender);
    void RadioButton2Click(QObject *sender);
    void RadioButton3Click(QObject *sender);

protected:
    void BuildLayout() override;
    QString OpeningLine() const override;
};

extern TForm2 *Form2;
