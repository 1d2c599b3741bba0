#pragma once
// The hook that gives every window of the program its self-painted caption
// bar. Program start installs it before the first window exists and
// removes it after the last message.
//
// The caption painter is not in the program yet: while the hook is
// installed, windows keep the caption bar of the window system.

// True when the hook was installed; false when it already was.
bool InstallSawfishHook();
// True when an installed hook was removed; false when there was none.
// deleteManager also ends the captions made so far.
bool RemoveSawfishHook(bool deleteManager);
