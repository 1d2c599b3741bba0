#pragma once
// Stands in for the desktop's mail program: keeps every message handed to
// it and answers that it started, so that no mail program opens in a test.

#include <vector>

#include "MailProgram.h"

class RecordedMail : public MailProgram {
public:
    RecordedMail() : previous_(SetMailProgram(this)) {}
    ~RecordedMail() override { SetMailProgram(previous_); }
    int Send(const MailToSend& mail) override {
        sent.push_back(mail);
        return 0;
    }
    std::vector<MailToSend> sent;

private:
    MailProgram* previous_;
};
