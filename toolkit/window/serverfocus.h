#pragma once

// Makes the program's idea of which window has the keyboard focus the X
// server's own. Qt on X also takes an activation request for one of its
// windows (a _NET_ACTIVE_WINDOW message, which only a program sends to the
// window manager, Qt's own included, as it comes back to Qt) as that window
// having the focus, even where the window manager refuses it or the window
// has been hidden again. Qt then sends the keys the learner types into the
// window in front to the other window, and no focus change from the X
// server ever puts that right. Such messages are dropped, so only the X
// server's focus changes count. Does nothing off X; idempotent.
void FollowServerFocusOnly();
