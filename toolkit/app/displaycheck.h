#pragma once

// Call before the application object is created. When Qt cannot open a
// graphical display (none set, no server there, an unknown host), the
// program says so in one line and exits with status 1 instead of aborting
// with Qt's advice to reinstall it. When Qt fails for another reason (a
// platform plugin it cannot find or load while a display is there), Qt's
// own messages, which name the reason, are printed as Qt prints them, and
// the program exits with status 1 as well, without a core dump.
void ExitQuietlyWithoutDisplay();
