// The settings the main window keeps between runs: where the window
// stood, the options and the label sheet. Read once while the window is
// made, written once while it goes. The window's size is not kept: it
// opens as large as its lists need where the screen has room.

#include <QCheckBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>

#include "Btchkbox.h"
#include "IniFile.h"
#include "Main.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "WindowPlacement.h"

void TMainForm::ReadSettings() {
    IniFile ini(settingsFile_);
    int top = ini.ReadInteger("Form", "Top", 100);
    int left = ini.ReadInteger("Form", "Left", 100);
    PlaceAt(QPoint(left, top));
    if (ini.ReadBool("Form", "InitMax", false))
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);

    // Setting a control runs its change handler, as a user's change would;
    // the look itself is applied when the window is first shown.
    chkNewLook->SetChecked(ini.ReadBool("Optionen", "NewLook", true));
    rdoExcelExportMode->SetItemIndex(ini.ReadInteger("Optionen", "ExcelExportMode", 2));
    chkShowExcel->SetChecked(ini.ReadBool("Optionen", "ZeigeExcel", true));
    chkDetails->setChecked(ini.ReadBool("Rangliste", "ShowDetails", true));
    chkIncludeClass->setChecked(ini.ReadBool("Rangliste", "ZeigeKategorie", false));
    txtOfsX->SetText(ini.ReadString("Etiketten", "Offset_X", "00.0"));
    txtOfsY->SetText(ini.ReadString("Etiketten", "Offset_Y", "00.0"));
    txtEtikettX->SetText(ini.ReadString("Etiketten", "Groesse_X", "07.0"));
    txtEtikettY->SetText(ini.ReadString("Etiketten", "Groesse_Y", "03.7"));
    txtErstesEtikett->SetText(ini.ReadString("Etiketten", "ErstesEtikett", "01"));
    chkEtikettenRahmen->setChecked(ini.ReadBool("Etiketten", "Rahmen", true));
    // One after the other: with both set the second one wins.
    SetRadioChecked(rdoErsterReiter, ini.ReadBool("Etiketten", "ErsterReiter", true));
    SetRadioChecked(rdoBeideReiter, ini.ReadBool("Etiketten", "BeideReiter", true));
    // A setting the file gives as the control already shows it runs no
    // change handler: the label report takes them all once more, or it
    // would keep its own defaults (no frame) while "Rahmen" is ticked.
    RunGuarded([this] { ApplyEtikettenOptions(); });
}

void TMainForm::PlaceAt(QPoint topLeft) {
    // Measured with the pages framed, as the classic look has them: the new
    // look's pages have no frame and need less, so the rows stay whole in
    // either look.
    const bool flat = Pages->FlatButtons();
    Pages->SetFlatButtons(false);
    const QSize needed = sizeHint();
    Pages->SetFlatButtons(flat);
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect place =
        screen ? StartingWindowGeometry(topLeft, needed, kMainFormSize, screen->availableGeometry())
               : QRect(topLeft, kMainFormSize);
    move(place.topLeft());
    resize(place.size());
}

void TMainForm::WriteSettings() {
    IniFile ini(settingsFile_);
    // The position also of a maximised window: it reopens maximised there.
    ini.WriteInteger("Form", "Top", y());
    ini.WriteInteger("Form", "Left", x());
    ini.WriteBool("Form", "InitMax", windowState() & Qt::WindowMaximized);
    ini.WriteBool("Optionen", "NewLook", chkNewLook->Checked());
    ini.WriteInteger("Optionen", "ExcelExportMode", rdoExcelExportMode->ItemIndex());
    ini.WriteBool("Optionen", "ZeigeExcel", chkShowExcel->Checked());
    ini.WriteBool("Rangliste", "ShowDetails", chkDetails->isChecked());
    ini.WriteBool("Rangliste", "ZeigeKategorie", chkIncludeClass->isChecked());
    ini.WriteString("Etiketten", "Offset_X", txtOfsX->Text());
    ini.WriteString("Etiketten", "Offset_Y", txtOfsY->Text());
    ini.WriteString("Etiketten", "Groesse_X", txtEtikettX->Text());
    ini.WriteString("Etiketten", "Groesse_Y", txtEtikettY->Text());
    ini.WriteString("Etiketten", "ErstesEtikett", txtErstesEtikett->Text());
    ini.WriteBool("Etiketten", "Rahmen", chkEtikettenRahmen->isChecked());
    ini.WriteBool("Etiketten", "ErsterReiter", rdoErsterReiter->isChecked());
    ini.WriteBool("Etiketten", "BeideReiter", rdoBeideReiter->isChecked());
}
