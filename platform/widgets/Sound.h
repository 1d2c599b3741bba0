#pragma once
// The program's acknowledgement and refusal signals: a short wave sound
// compiled into the program, played without waiting for it, and the
// system's beep. Tests put a handler in their place.

// The click that acknowledges a stored patrol or an entered result.
inline constexpr int kClickSound = 1000;

class SoundHandler {
public:
    virtual ~SoundHandler() = default;
    virtual void PlayResource(int id) = 0;
    virtual void Beep() = 0;
};

// Makes handler take every signal from now on and returns the one before;
// nullptr brings back the real sounds.
SoundHandler* SetSoundHandler(SoundHandler* handler);

// Starts the wave resource id (":/sounds/<id>.wav") and returns at once.
void PlaySoundResource(int id);
void MessageBeep();
