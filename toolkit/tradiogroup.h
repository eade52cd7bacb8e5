#pragma once

#include <QGroupBox>

// A captioned frame; it holds no items, never takes the focus by Tab or mouse,
// but arrow-key navigation passes through it.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(QWidget *parent = nullptr);
};
