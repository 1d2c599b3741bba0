#pragma once
// Stands in for starting other programs (xdg-open and the like): records
// every start and answers it, so that no browser or viewer opens in a test.

#include <QString>
#include <QStringList>
#include <vector>

#include "ShellOpen.h"

class RecordedPrograms : public ProgramStarter {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    RecordedPrograms() : previous_(SetProgramStarter(this)) {}
    ~RecordedPrograms() override { SetProgramStarter(previous_); }

    bool Start(const QString& program, const QStringList& arguments) override {
        started.push_back({program, arguments});
        return canStart;
    }

    // False plays a desktop without the program.
    bool canStart = true;
    std::vector<struct Start> started;

private:
    ProgramStarter* previous_;
};
