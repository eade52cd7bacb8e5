#pragma once

// Ends the process at once with a status, on Qt's Wayland platform only,
// once the event loop is done and the windows are gone: Qt 6.4's Wayland
// connection can hang in its own teardown (its event thread waits for a read
// that never comes), and the program would then go on running without a
// window. Elsewhere it returns, and the program ends as usual.
void EndNowOnWayland(int status);
