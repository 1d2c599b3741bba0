// Moves the open event between the window's controls and the event file.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "Btchkbox.h"
#include "Dialogs.h"
#include "EventSave.h"
#include "Main.h"
#include "QtAnsi.h"
#include "RadioGroup.h"
#include "StringList.h"
#include "ValueListEditor.h"

// The parts of the window a save reports to.
class TMainForm::SaveWindow : public EventSaveWindow {
public:
    explicit SaveWindow(TMainForm& form) : form_(form) {}

    AnsiString StatusText() override { return FromQString(form_.StatusLabel->text()); }
    void SetStatusText(const AnsiString& text) override {
        form_.StatusLabel->setText(ToQString(text));
        // Painted at once, without running the event loop: nothing else
        // may happen to the event while it is being written.
        form_.StatusLabel->repaint();
    }
    void ShowMessage(const AnsiString& text) override { ::ShowMessage(ToQString(text)); }
    void MarkSaved() override { form_.SetModified(false); }
    bool IsBackupEnabled() override { return form_.acBackup->isChecked(); }
    std::string BackupDirectory() override { return QStringToSystemPath(form_.BackupDirectory); }

private:
    TMainForm& form_;
};

namespace {

// A memo's or a list's whole text: every line followed by CR LF.
AnsiString LinesText(const QString& plain) {
    StringList lines;
    lines.SetText(FromQString(plain));
    return lines.Text();
}

QString PlainText(const AnsiString& linesText) {
    StringList lines;
    lines.SetText(linesText);
    QStringList out;
    for (const AnsiString& line : lines.Lines())
        out << ToQString(line);
    return out.join('\n');
}

} // namespace

bool TMainForm::SaveEvent(const QString& fileName) {
    // One save at a time: a timer tick or a close that comes while a
    // message of this save is open leaves it alone.
    if (saving_)
        return false;
    saving_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{saving_};

    // Every save writes what the category table shows, a value still
    // being typed included.
    KatList->CommitEdit();
    EventData& event = *event_;
    event.Titel = FromQString(txtTitel->text());
    event.Methode = rdoMethode->ItemIndex();
    event.Kategorien = KatList->Strings().Text();
    event.Zusatzinfo = LinesText(memoZusatzinfo->toPlainText());
    SponsorOptions(event, 0);
    SaveWindow window(*this);
    return SaveEventFile(window, QStringToSystemPath(fileName), event);
}

bool TMainForm::LoadEvent(const QString& fileName, QString* reason) {
    // Read into a fresh event; the open one stays as it is unless the
    // whole file could be read. Files without texts keep the current ones.
    EventData loaded;
    loaded.Kategorien = KatList->Strings().Text();
    loaded.Zusatzinfo = LinesText(memoZusatzinfo->toPlainText());
    EventFileResult result = ReadEventFile(QStringToSystemPath(fileName), loaded);
    if (!result.Ok) {
        if (reason)
            *reason = ToQString(result.Message);
        return false;
    }

    txtTitel->setText(ToQString(loaded.Titel));
    rdoMethode->SetItemIndex(loaded.Methode);
    Posten->SwapRecords(loaded.Posten);
    Starter->SwapRecords(loaded.Starter);
    if (result.HasTexts()) {
        StringList categories;
        categories.SetText(loaded.Kategorien);
        KatList->SetStrings(categories);
        memoZusatzinfo->setPlainText(PlainText(loaded.Zusatzinfo));
    }
    SponsorOptions(loaded, 1);
    EventChanged(EventChange::Replaced, 0);
    SetModified(false);
    // Said once the window shows the event, so the user sees what to check.
    if (!result.Warning.empty())
        MessageBox(ToQString(result.Warning), kApplicationTitle, MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

void TMainForm::SponsorOptions(EventData& event, int direction) {
    if (direction == 0) {
        event.SponsorBild = FromQString(txtSponsorFile->text());
        event.SponsorStart = chkSponsorStart->Checked();
        event.SponsorRang = chkSponsorRang->Checked();
    } else {
        txtSponsorFile->setText(ToQString(event.SponsorBild));
        chkSponsorStart->SetChecked(event.SponsorStart);
        chkSponsorRang->SetChecked(event.SponsorRang);
    }
}
