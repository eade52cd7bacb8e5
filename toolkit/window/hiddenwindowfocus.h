#pragma once

// Keeps a hidden window of the program from taking the keyboard focus. Qt on
// X takes a window manager's activation message that names one of its
// windows as the focus, and its own activation request comes back to it as
// such a message. A window hidden again before that message arrives (shown
// and closed in quick succession) would then hold the keyboard focus while
// the learner types into the window in front, which would not answer. Such
// a message for a hidden window is dropped. Does nothing off X; idempotent.
void KeepFocusOffHiddenWindows();
