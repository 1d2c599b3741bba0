#pragma once
// A main window on a settings file of its own in a temporary folder, with
// message boxes, file dialogs and sounds answered by the test.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "Application.h"
#include "ListBox.h"
#include "Main.h"
#include "TempDir.h"
#include "WidgetDoubles.h"

// Points the user's data folder ($XDG_DATA_HOME) at a folder of the test
// while it lives: what the window keeps there never reaches the real home.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& folder) {
        if (const char* value = std::getenv("XDG_DATA_HOME"))
            previous_ = value;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (previous_)
            ::setenv("XDG_DATA_HOME", previous_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    std::optional<std::string> previous_;
};

// A click on a row of one of the window's lists, as the user gives it.
inline void ClickRow(TListBox* list, int row) {
    const QRect cell = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// A question answered "Ja" or "Nein", with the question icon.
inline void ExpectQuestion(const MessageBoxRequest& box, const std::string& text,
                           const char* caption) {
    EXPECT_EQ(box.text.toStdString(), text);
    EXPECT_EQ(box.caption, QString::fromUtf8(caption));
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.icon, MsgIcon::Question);
}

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
    ScopedDataHome dataHome{dir.file("daten")};
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    RecordedSounds sounds;
    std::unique_ptr<TMainForm> form;
};
