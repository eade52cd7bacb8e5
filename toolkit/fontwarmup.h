#pragma once

// Half of the first text layout's time is fontconfig reading its
// configuration files and font cache, work that needs no X connection.
// StartFontWarmup() does it on a helper thread at the top of main, while the
// application object connects to the display; the first window built waits
// for it in FinishFontWarmup(). Meanwhile the helper runs on a processor of
// its own and the GUI thread stays on the one it started on, until
// ReleaseGuiProcessor() once the main window has been shown. All three are
// called on the GUI thread only; with one usable processor there is nothing
// to overlap, and nothing is started or held.
void StartFontWarmup();
void FinishFontWarmup();
void ReleaseGuiProcessor();
