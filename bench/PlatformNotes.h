#pragma once

// The offscreen platform has no window manager to hand a window's size hints to, nor a
// keyboard for a popup to grab, and says so each time a window or a popup is shown. The
// benchmarks' figures are easier to read without those notes; every other message is
// passed on as before.
class PlatformNotes
{
public:
    static void silence();
};
