#pragma once
// A main window on a settings file of its own in a temporary folder, with
// message boxes, file dialogs and sounds answered by the test.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

#include "Application.h"
#include "ListBox.h"
#include "Main.h"
#include "TempDir.h"
#include "WidgetDoubles.h"

class MainWindow : public ::testing::Test {
protected:
    // Makes the window as program start does, and shows it.
    void Open() {
        UseProgramFont();
        form = std::make_unique<TMainForm>(nullptr, dir.file("kavalkado.ini"));
        form->BackupDirectory = QString::fromStdString(dir.file("Sicherung/"));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Destroys the window, which writes the settings file.
    void Destroy() { form.reset(); }

    std::string Settings() const { return FileText(dir.file("kavalkado.ini")); }
    void WriteSettings(const std::string& text) const {
        std::ofstream(dir.file("kavalkado.ini"), std::ios::binary) << text;
    }
    static std::string FileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    QString Path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }

    // The declaration order is the order of tear-down in reverse: the
    // window goes first, while the doubles still answer its messages.
    TempDir dir;
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    RecordedSounds sounds;
    std::unique_ptr<TMainForm> form;
};
