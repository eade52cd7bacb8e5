#pragma once

#include "tform.h"
#include "ui_Unit4.h"

// The About window, opened only by the hidden code.
class TForm4 : public TForm, public Ui::TForm4
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *owner);

protected:
    void BuildLayout() override;
    QString OpeningLine() const override;
};

extern TForm4 *Form4;
