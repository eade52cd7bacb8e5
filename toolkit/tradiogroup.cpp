/*
 * Sets up a group box that refuses focus by Tab and click.
 */
#include "tradiogroup.h"

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setProperty("TabStop", false);
}
