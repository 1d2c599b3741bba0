#include "Sound.h"

#include <QApplication>
#include <QSoundEffect>
#include <QUrl>
#include <map>
#include <memory>

namespace {

class RealSounds : public SoundHandler {
public:
    void PlayResource(int id) override {
        std::unique_ptr<QSoundEffect>& effect = effects_[id];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(id)));
        }
        // A click still sounding is cut short by the next one.
        effect->stop();
        effect->play();
    }
    void Beep() override { QApplication::beep(); }

private:
    std::map<int, std::unique_ptr<QSoundEffect>> effects_;
};

RealSounds* RealHandler() {
    // Made on first use and kept to the end: a sound effect needs the
    // application object, and one made on every click would cut itself off.
    static RealSounds* real = new RealSounds;
    return real;
}

SoundHandler* sounds = nullptr;

SoundHandler* Current() {
    return sounds ? sounds : RealHandler();
}

} // namespace

SoundHandler* SetSoundHandler(SoundHandler* handler) {
    SoundHandler* before = sounds;
    sounds = handler;
    return before;
}

void PlaySoundResource(int id) {
    Current()->PlayResource(id);
}

void MessageBeep() {
    Current()->Beep();
}
