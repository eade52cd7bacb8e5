#pragma once

class QMainWindow;

// F10 opens the window's menu bar, the first menu dropped down, as it does on
// this platform's desktops; Alt keeps its own meaning. A window without a
// menu bar is left alone.
void OpenMenuBarByF10(QMainWindow *window);
