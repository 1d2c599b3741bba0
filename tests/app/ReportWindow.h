#pragma once
// A main window whose report pages can print, export and show their files:
// the print dialog is one of the test's, the PDF viewer and the other
// programs are recorded instead of started, and report messages reach the
// scripted message boxes, as the program routes them at start.

#include "Fvox.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "Printbase.h"
#include "Printdialog.h"
#include "QtAnsi.h"
#include "RecordedLaunches.h"
#include "RecordedPrograms.h"

class ReportWindow : public MainWindow {
protected:
    void SetUp() override {
        PrintForm = &print;
        previousLauncher_ = fvox_setViewerLauncher(recordLaunch);
        launches().clear();
        previousSink_ =
            SetReportMessageSink([](const AnsiString& text) { ShowMessage(ToQString(text)); });
        Open();
    }
    void TearDown() override {
        Destroy();
        SetReportMessageSink(previousSink_);
        fvox_setViewerLauncher(previousLauncher_);
        PrintForm = nullptr;
    }

    void ShowPage(QWidget* page) { form->Pages->setCurrentWidget(page); }

    TPrintForm print;
    RecordedPrograms programs;

private:
    FvoxLauncher previousLauncher_ = nullptr;
    ReportMessageSink previousSink_;
};
