#pragma once

// Where a desktop offers both an X server and a Wayland compositor, the
// program runs on X: only there can it open its windows where designed,
// bring either window in front and minimise them together. A platform the
// user names in QT_QPA_PLATFORM still wins. Must run before the
// application object exists.
void PreferX11WhereBothExist();
