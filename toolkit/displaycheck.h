#pragma once

// Call before the application object is created. When Qt cannot open a
// graphical display (none set, no server there, an unknown host), the
// program says so in one line and exits with status 1 instead of aborting
// with Qt's advice to reinstall it.
void ExitQuietlyWithoutDisplay();
