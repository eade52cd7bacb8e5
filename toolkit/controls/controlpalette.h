#pragma once

class QWidget;

// Fusion paints button, edit and menu-bar frames from the Window role, so a
// control that keeps its own colours must not inherit that role from its form.
void KeepOwnWindowColor(QWidget *control);
