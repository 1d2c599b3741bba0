#pragma once
// Stand-ins for what would wait for a user or make a noise: message
// boxes, file dialogs and sounds. Each takes over while it lives and puts
// back what was there before.

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "Dialogs.h"
#include "Sound.h"

// Records every message box and answers it with the next scripted answer.
// A box with only an OK button needs no script; any other box without one
// fails the test and is cancelled.
class ScriptedMessageBoxes : public MessageBoxHandler {
public:
    ScriptedMessageBoxes() : previous_(SetMessageBoxHandler(this)) {}
    ~ScriptedMessageBoxes() override { SetMessageBoxHandler(previous_); }

    TModalResult Show(const MessageBoxRequest& request) override {
        shown.push_back(request);
        if (onShow)
            onShow(request);
        if (!answers.empty()) {
            TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (request.buttons == MsgButtons::Ok)
            return mrOk;
        ADD_FAILURE() << "unexpected question: " << request.text.toStdString();
        return mrCancel;
    }
    QString LastText() const { return shown.empty() ? QString() : shown.back().text; }

    std::deque<TModalResult> answers;
    std::vector<MessageBoxRequest> shown;
    // Runs while a box is open, as the user or a timer could.
    std::function<void(const MessageBoxRequest&)> onShow;

private:
    MessageBoxHandler* previous_;
};

// Records every file dialog and answers it with the next scripted path
// (nothing = cancelled); without a script the dialog is cancelled.
class ScriptedFileDialogs : public FileDialogHandler {
public:
    ScriptedFileDialogs() : previous_(SetFileDialogHandler(this)) {}
    ~ScriptedFileDialogs() override { SetFileDialogHandler(previous_); }

    std::optional<QString> Run(const FileDialogRequest& request) override {
        shown.push_back(request);
        if (answers.empty())
            return std::nullopt;
        // The path is taken out of its optional before the queue lets go
        // of it; copying the optional itself leaves GCC unsure whether
        // the string in it was ever made.
        const bool chosen = answers.front().has_value();
        QString path = chosen ? *answers.front() : QString();
        answers.pop_front();
        if (!chosen)
            return std::nullopt;
        return path;
    }

    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogRequest> shown;

private:
    FileDialogHandler* previous_;
};

class RecordedSounds : public SoundHandler {
public:
    RecordedSounds() : previous_(SetSoundHandler(this)) {}
    ~RecordedSounds() override { SetSoundHandler(previous_); }

    void PlayResource(int id) override { played.push_back(id); }
    void Beep() override { ++beeps; }

    std::vector<int> played;
    int beeps = 0;

private:
    SoundHandler* previous_;
};
