// The main window's controls: the tool bar with its commands, the ten
// pages and the status line. Every control carries its name as object
// name, so the pages' code and the tests find it by that name.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSizePolicy>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Ansi.h"
#include "AnsiInput.h"
#include "Btchkbox.h"
#include "Dialogs.h"
#include "Lbbutton.h"
#include "ListBox.h"
#include "ListRows.h"
#include "Main.h"
#include "MaskEdit.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "Panel.h"
#include "RadioGroup.h"
#include "Startlistframe.h"
#include "ToolBar.h"
#include "ValueListEditor.h"

namespace {

// Gives the widget its object name, decoded as Latin-1, and hands back the same pointer with its
// own type. A helper can therefore create, name and go on setting up a control in one expression.
// The pages' code and the tests look controls up by these names.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Labels get no object name. The text is decoded as UTF-8 so that the umlauts in the source
// literals reach the screen, as in "Punkte für 0% Wertung".
QLabel* Label(QWidget* parent, const char* text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    return Named(new QLineEdit(parent), name);
}

// The starting text is written in the layout of its mask, as "00:00" for a "99:99;1;_" field and
// "00" for a "99;1;_" one. The fixed width keeps a short field from stretching across its grid
// cell.
TMaskEdit* MaskEdit(QWidget* parent, const char* name, const char* mask, const char* text,
                    int width) {
    auto* edit = Named(new TMaskEdit(parent), name);
    edit->SetEditMask(mask);
    edit->SetText(text);
    edit->setFixedWidth(width);
    return edit;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, bool checked = false) {
    auto* box = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
    box->setChecked(checked);
    return box;
}

// TBitCheckBox takes an AnsiString caption, so the UTF-8 literal goes through Utf8ToAnsi. Every
// such box is 220 by 17 pixels, whatever its caption.
TBitCheckBox* BitCheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = Named(new TBitCheckBox(parent), name);
    box->SetCaption(Utf8ToAnsi(caption));
    box->setFixedSize(220, 17);
    return box;
}

// Every button is 25 pixels high. The width defaults to 90 and is passed in for wider captions and
// for the 30-pixel arrow buttons.
TLbButton* Button(QWidget* parent, const char* name, const char* caption, int width = 90) {
    auto* button = Named(new TLbButton(parent), name);
    button->SetCaption(Utf8ToAnsi(caption));
    button->setFixedSize(width, 25);
    return button;
}

// A small black triangle pointing up or down on the transparent key
// colour, for the buttons that move a post.
TBitmap ArrowGlyph(bool up) {
    constexpr TColor key = clOlive;
    TBitmap glyph(9, 6, key);
    glyph.Transparent = true;
    // Row r of the triangle covers x from 4 - r to 4 + r. Row 0 is the single tip pixel at x 4,
    // and row 4 is the full base from x 0 to 8. Going up puts the tip at y 0 and the base at y 4.
    // Going down reverses them. Pixel row y 5 is never drawn, so it keeps the key colour.
    for (int row = 0; row < 5; ++row) {
        int y = up ? row : 4 - row;
        for (int x = 4 - row; x <= 4 + row; ++x)
            glyph.SetPixel(x, y, clBlack);
    }
    return glyph;
}

TListBox* ListBox(QWidget* parent, const char* name) {
    return Named(new TListBox(parent), name);
}

// The preview of a report, filling the room its page leaves.
TPrintFrame* PreviewArea(QWidget* parent, const char* name) {
    // Expanding in both directions, the preview takes whatever room its page's layout has left
    // over beside the options panels.
    auto* frame = Named(new TPrintFrame(parent), name);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return frame;
}

// PaintBox1 and PaintBox4 come from here. chkNewLookClick reads their height to blend the colour
// of each control standing on them.
TPaintBox* Background(QWidget* parent, const char* name) {
    auto* box = Named(new TPaintBox(parent), name);
    box->SetAlignClient(true);
    return box;
}

// The tooltip and the status tip both carry the hint, and the category is kept in a dynamic
// "category" property. The icon is looked up in the resources by the action's own name, so acSave
// loads ":/toolbar/acSave.png". Renaming an action therefore means renaming its image too.
QAction* Action(QObject* parent, const char* name, const char* category, const char* caption,
                const char* hint) {
    auto* action = Named(new QAction(QString::fromUtf8(caption), parent), name);
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
    action->setProperty("category", QString::fromLatin1(category));
    action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QString::fromLatin1(name))));
    return action;
}

} // namespace

// CreateToolBar adds these pointers just as they are, so every one of them has to be set before it
// runs.
void TMainForm::CreateActions() {
    acNew = Action(this, "acNew", "FileIO", "Neu", "Neuen Patrouillenritt anlegen");
    acOpen = Action(this, "acOpen", "FileIO", "Öffnen", "Patrouillenritt öffnen");
    acSave = Action(this, "acSave", "FileIO", "Speichern", "Patrouillenritt speichern");
    acSaveAs = Action(this, "acSaveAs", "FileIO", "Speichern unter",
                      "Patrouillenritt unter anderem Namen speichern");
    acAutoSave = Action(this, "acAutoSave", "FileIO", "AutoSave",
                        "Patrouillenritt automatisch alle 5 Minuten speichern");
    acBackup = Action(this, "acBackup", "FileIO", "acBackup",
                      "Automatische Sicherungskopie"); // FormCreate adds the folder
    acOptions = Action(this, "acOptions", "FileIO", "Options", "Optionen");
    actDelete =
        Action(this, "actDelete", "Bearbeiten", "Löschen", "den markierten Eintrag löschen");
    actPrint = Action(this, "actPrint", "Print", "Drucken", "Drucken");
    actPreviousPage = Action(this, "actPreviousPage", "Print", "vorige Seite", "vorige Seite");
    actNextPage = Action(this, "actNextPage", "Print", "nächste Seite", "nächste Seite");
    actExportHTML = Action(this, "actExportHTML", "Export", "HTML Export",
                           "Liste als Webseite (HTML) exportieren");
    actExportExcel =
        Action(this, "actExportExcel", "Export", "Excel Export", "Liste nach MS Excel exportieren");
    actExportPDF =
        Action(this, "actExportPDF", "Export", "Export to PDF", "Eine Adobe PDF Datei erstellen");
    actSendEmail =
        Action(this, "actSendEmail", "Export", "SendEmail", "Liste per EMail verschicken");
    actUpdateCheck = Action(this, "actUpdateCheck", "Sonstiges", "actUpdateCheck",
                            "Im Internet auf Update prüfen");
    // Only AutoSave and Backup toggle. The save window's IsBackupEnabled reads acBackup's check
    // state at each save.
    acAutoSave->setCheckable(true);
    acBackup->setCheckable(true);
    // The options command is created and gets a tool bar button but stays hidden. Save starts
    // disabled.
    acOptions->setVisible(false);
    acSave->setEnabled(false);

    // 300000 ms is the 5 minutes the AutoSave hint promises. The timer is only set up here;
    // nothing here starts it.
    SaveTimer = Named(new QTimer(this), "SaveTimer");
    SaveTimer->setInterval(300000);
}

void TMainForm::CreateToolBar() {
    ToolBar1 = Named(new TToolBar(QSize(27, 26), QSize(20, 20), this), "ToolBar1");
    // Each inner list is one group of buttons. The loop below puts a separator before every group,
    // the first one included, so the bar opens with a separator and holds eight groups.
    const std::initializer_list<QAction*> groups[] = {
        {acNew, acOpen, acSave, acSaveAs},
        {acAutoSave, acBackup, acOptions},
        {actDelete},
        {actPrint},
        {actPreviousPage, actNextPage},
        {actExportHTML, actExportExcel, actExportPDF},
        {actSendEmail},
        {actUpdateCheck},
    };
    for (const auto& group : groups) {
        ToolBar1->addSeparator();
        for (QAction* action : group)
            ToolBar1->AddButton(action);
    }
}

void TMainForm::CreatePages() {
    Pages = Named(new TPageControl(this), "Pages");
    // Each entry holds a reference to a member pointer, so the loop below fills tabMain and the
    // other page members directly.
    struct PageSpec {
        QWidget*& page;
        const char* name;
        const char* caption;
    };
    // This order is the tab order. ShowPage compares page widgets, not indices, so reordering the
    // entries keeps every page's show handler working.
    const PageSpec pages[] = {
        {tabMain, "tabMain", "Globale Daten"},
        {tabStarter, "tabStarter", "Teilnehmer"},
        {tabStartliste, "tabStartliste", "Startliste"},
        {tabEingabe, "tabEingabe", "Daten Eingabe"},
        {tabAuswertung, "tabAuswertung", "Rangliste"},
        {tabStatistik, "tabStatistik", "Statistik"},
        {tabPostenblatt, "tabPostenblatt", "Postenblatt"},
        {tabPatrouillenblatt, "tabPatrouillenblatt", "Patrouillenblatt"},
        {tabEtiketten, "tabEtiketten", "Adressetiketten"},
        {tabOptions, "tabOptions", "Optionen"},
    };
    for (const PageSpec& spec : pages) {
        spec.page = Named(new QWidget, spec.name);
        // Each tab's tooltip repeats its caption.
        int index = Pages->addTab(spec.page, QString::fromUtf8(spec.caption));
        Pages->setTabToolTip(index, QString::fromUtf8(spec.caption));
    }
    // The page builders use the page widgets made by the loop above, so they must come after it.
    // They also run before RestrictLineEditsToAnsi, which can only reach line edits that already
    // exist under Pages.
    CreateMainPage();
    CreateStarterPage();
    CreateEingabePage();
    CreateReportPages();
    CreateOptionsPage();
    // The pages' texts go into the event file as Windows-1252.
    RestrictLineEditsToAnsi(Pages);
}

void TMainForm::CreateMainPage() {
    QWidget* page = tabMain;
    // txtTitel holds the event's title, which SaveEvent reads and LoadEvent writes.
    txtTitel = Edit(page, "txtTitel");
    lstPosten = ListBox(page, "lstPosten");
    lstPosten->SetUsualRowWidth(PostenRowsWidth());

    Panel2 = Named(new TPanel(page), "Panel2");
    // Just as wide as its controls ask for: the post list beside it takes
    // the rest and, at the window's starting size, shows its rows whole.
    Panel2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    PaintBox1 = Background(Panel2, "PaintBox1");
    txtPostenTitel = Edit(Panel2, "txtPostenTitel");
    txtZielPunkte = Edit(Panel2, "txtZielPunkte");
    txtZielZeit = Edit(Panel2, "txtZielZeit");
    // Four scoring methods in two columns make two rows of two.
    rdoBewertung = Named(new TRadioGroup(QStringLiteral("Bewertung"), Panel2), "rdoBewertung");
    rdoBewertung->SetItems({"Punkte", "Zeit", "Punkte + Zeit", "Zeit + Punkte"});
    rdoBewertung->SetColumns(2);
    chkEntscheidung =
        CheckBox(Panel2, "chkEntscheidung", "Entscheidungsposten bei Punktegleichstand");

    GroupBox1 =
        Named(new QGroupBox(QStringLiteral(" erweiterte Einstellungen "), Panel2), "GroupBox1");
    txtWertungsfaktor = Edit(GroupBox1, "txtWertungsfaktor");
    txt0Punkte = Edit(GroupBox1, "txt0Punkte");
    txt0Zeit = Edit(GroupBox1, "txt0Zeit");
    // With a range of 0 to 100 and a tick every 5, the slider shows 21 ticks, at 0, 5, …, 100.
    trkGewichtung = Named(new QSlider(Qt::Horizontal, GroupBox1), "trkGewichtung");
    trkGewichtung->setRange(0, 100);
    trkGewichtung->setTickInterval(5);
    trkGewichtung->setTickPosition(QSlider::TicksBelow);
    lblGewichtung = Named(new QLabel(GroupBox1), "lblGewichtung");
    // As wide as the widest weight: the slider and the editor beside it stay
    // put whatever weight the shown post has.
    lblGewichtung->setMinimumWidth(
        lblGewichtung->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    // The three editors span columns 1 and 2. They line up with the slider and its label, which
    // share row 3. "Hauptwert" sits in row 4, under the slider.
    auto* extended = new QGridLayout(GroupBox1);
    extended->addWidget(Label(GroupBox1, "Wertungsfaktor"), 0, 0);
    extended->addWidget(txtWertungsfaktor, 0, 1, 1, 2);
    extended->addWidget(Label(GroupBox1, "Punkte für 0% Wertung"), 1, 0);
    extended->addWidget(txt0Punkte, 1, 1, 1, 2);
    extended->addWidget(Label(GroupBox1, "Zeit für 0% Wertung"), 2, 0);
    extended->addWidget(txt0Zeit, 2, 1, 1, 2);
    extended->addWidget(Label(GroupBox1, "Gewichtung"), 3, 0);
    extended->addWidget(trkGewichtung, 3, 1);
    extended->addWidget(lblGewichtung, 3, 2);
    extended->addWidget(Label(GroupBox1, "Hauptwert"), 4, 1);

    btnZufuegen = Button(Panel2, "btnZufuegen", "zufügen");
    btnAendern = Button(Panel2, "btnAendern", "ändern");
    // The arrow buttons have no caption. The glyphs from ArrowGlyph mark them instead, and they
    // are 30 pixels wide.
    btnPostenlisteUp = Button(Panel2, "btnPostenlisteUp", "", 30);
    btnPostenlisteDown = Button(Panel2, "btnPostenlisteDown", "", 30);
    TBitmap up = ArrowGlyph(true);
    TBitmap down = ArrowGlyph(false);
    btnPostenlisteUp->SetGlyph(&up);
    btnPostenlisteDown->SetGlyph(&down);

    // SaveEvent writes rdoMethode's ItemIndex as the event's method, and LoadEvent sets it back.
    // Index 0, "Rangpunkte", is the choice a new window starts with.
    rdoMethode = Named(new TRadioGroup(QStringLiteral("Auswertungsmethode"), Panel2), "rdoMethode");
    rdoMethode->SetItems({"Rangpunkte", "Prozentual"});
    rdoMethode->SetColumns(2);
    rdoMethode->SetItemIndex(0);

    auto* editor = new QGridLayout(Panel2);
    // Tight rows, so the editor fits below the caption band of the window
    // at its smallest size, 800 x 600.
    editor->setVerticalSpacing(4);
    editor->addWidget(Label(Panel2, "Posten"), 0, 0);
    editor->addWidget(txtPostenTitel, 0, 1);
    editor->addWidget(Label(Panel2, "Zielpunkte"), 1, 0);
    editor->addWidget(txtZielPunkte, 1, 1);
    editor->addWidget(Label(Panel2, "Zielzeit"), 2, 0);
    editor->addWidget(txtZielZeit, 2, 1);
    editor->addWidget(rdoBewertung, 3, 0, 1, 2);
    editor->addWidget(chkEntscheidung, 4, 0, 1, 2);
    editor->addWidget(GroupBox1, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (TLbButton* b : {btnZufuegen, btnAendern, btnPostenlisteUp, btnPostenlisteDown})
        buttons->addWidget(b);
    buttons->addStretch();
    editor->addLayout(buttons, 6, 0, 1, 2);
    // Row 7 takes all the spare height. This pushes the method choice in row 8 to the panel's
    // bottom, while the post editor stays packed at the top.
    editor->setRowStretch(7, 1);
    editor->addWidget(rdoMethode, 8, 0, 1, 2);

    auto* left = new QVBoxLayout;
    auto* title = new QHBoxLayout;
    title->addWidget(Label(page, "Titel"));
    title->addWidget(txtTitel);
    left->addLayout(title);
    left->addWidget(lstPosten);
    auto* layout = new QHBoxLayout(page);
    // Stretch 1 for the left column and none for Panel2 give all extra width to the title and the
    // post list.
    layout->addLayout(left, 1);
    layout->addWidget(Panel2);

    // The editor starts as "Neu" and "Öffnen" leave it; the weight's label
    // is set here as its slider is not connected yet.
    ClearPostenEditor();
    trkGewichtungChange();
}

void TMainForm::CreateStarterPage() {
    QWidget* page = tabStarter;
    lstStarter = ListBox(page, "lstStarter");
    // The patrol list, like the two lists of the entry page, is told how wide its usual rows are.
    lstStarter->SetUsualRowWidth(StarterRowsWidth());
    txtSuchString = Edit(page, "txtSuchString");
    btnSuchen1 = Button(page, "btnSuchen1", "suchen", 70);
    btnWeiterSuchen = Button(page, "btnWeiterSuchen", "nächster", 70);
    btnStartzeitenBerechnen =
        Button(page, "btnStartzeitenBerechnen", "Startzeiten autom. zuweisen", 170);
    Button1 = Button(page, "Button1", "Startnr. zuweisen", 120);

    // The patrol editor has a fixed width of 400 pixels. The list beside it gets everything else.
    Panel4 = Named(new TPanel(page), "Panel4");
    Panel4->setFixedWidth(400);
    PaintBox2 = Background(Panel4, "PaintBox2");
    txtGruppenName = Edit(Panel4, "txtGruppenName");
    cboKategorie = Named(new QComboBox(Panel4), "cboKategorie");
    txtReiter1 = Edit(Panel4, "txtReiter1");
    txtReiter2 = Edit(Panel4, "txtReiter2");
    txtStrasse1 = Edit(Panel4, "txtStrasse1");
    txtStrasse2 = Edit(Panel4, "txtStrasse2");
    txtOrt1 = Edit(Panel4, "txtOrt1");
    txtOrt2 = Edit(Panel4, "txtOrt2");
    txtEMail1 = Edit(Panel4, "txtEMail1");
    txtEMail2 = Edit(Panel4, "txtEMail2");
    txtTelefon1 = Edit(Panel4, "txtTelefon1");
    txtTelefon2 = Edit(Panel4, "txtTelefon2");
    txtPferd1 = Edit(Panel4, "txtPferd1");
    txtPferd2 = Edit(Panel4, "txtPferd2");
    txtRasse1 = Edit(Panel4, "txtRasse1");
    txtRasse2 = Edit(Panel4, "txtRasse2");
    // The ages are 40 pixels wide and the start times 60, each starting at zeros.
    txtAlter1 = MaskEdit(Panel4, "txtAlter1", "99;1;_", "00", 40);
    txtAlter2 = MaskEdit(Panel4, "txtAlter2", "99;1;_", "00", 40);
    txtWunschStart = MaskEdit(Panel4, "txtWunschStart", "99:99;1;_", "00:00", 60);
    txtIstStart = MaskEdit(Panel4, "txtIstStart", "99:99;1;_", "00:00", 60);
    chkAnhaenger = CheckBox(Panel4, "chkAnhaenger", "Hänger");
    chkAnhaenger->setToolTip(QStringLiteral("kommt mit Anhänger"));
    chkStartgeld = CheckBox(Panel4, "chkStartgeld", "$$$");
    chkStartgeld->setToolTip(QStringLiteral("Startgeld bezahlt"));
    chkAbgemeldet = CheckBox(Panel4, "chkAbgemeldet", "abgemeldet");
    chkWarteliste = CheckBox(Panel4, "chkWarteliste", "Warteliste");
    chkWarteliste->setToolTip(QStringLiteral("auf Warteliste gesetzt"));
    btnTeilnehmerZufuegen = Button(Panel4, "btnTeilnehmerZufuegen", "zufügen");
    btnTeilnehmerAendern = Button(Panel4, "btnTeilnehmerAendern", "ändern");
    btnNeu = Button(Panel4, "btnNeu", "neuer Eintrag");

    // The grid has four columns: a label and an editor for rider 1, then the same for rider 2. The
    // group name and the category span columns 1 to 3.
    auto* editor = new QGridLayout(Panel4);
    editor->addWidget(Label(Panel4, "Gruppenname"), 0, 0);
    editor->addWidget(txtGruppenName, 0, 1, 1, 3);
    editor->addWidget(Label(Panel4, "Kategorie"), 1, 0);
    editor->addWidget(cboKategorie, 1, 1, 1, 3);
    // Each RiderRow puts one field for rider 1 and rider 2 side by side. Adding a field to both
    // riders is one more entry in the table.
    struct RiderRow {
        const char* label1;
        QWidget* rider1;
        const char* label2;
        QWidget* rider2;
    };
    const RiderRow rows[] = {
        {"Reiter 1", txtReiter1, "Reiter 2", txtReiter2},
        {"Strasse", txtStrasse1, "Strasse", txtStrasse2},
        {"PLZ/Ort", txtOrt1, "PLZ/Ort", txtOrt2},
        {"E-Mail", txtEMail1, "E-Mail", txtEMail2},
        {"Telefon", txtTelefon1, "Telefon", txtTelefon2},
        {"Pferd", txtPferd1, "Pferd", txtPferd2},
        {"Rasse", txtRasse1, "Rasse", txtRasse2},
        {"Alter", txtAlter1, "Alter", txtAlter2},
    };
    // Rows 0 and 1 hold the name and the category. The eight rider rows therefore take rows 2 to
    // 9, which puts the start times in row 10, the flags in row 11 and the buttons in row 12. Row
    // 13 takes the spare height.
    int row = 2;
    for (const RiderRow& r : rows) {
        editor->addWidget(Label(Panel4, r.label1), row, 0);
        editor->addWidget(r.rider1, row, 1);
        editor->addWidget(Label(Panel4, r.label2), row, 2);
        editor->addWidget(r.rider2, row, 3);
        ++row;
    }
    editor->addWidget(Label(Panel4, "Startzeit Wunsch"), row, 0);
    editor->addWidget(txtWunschStart, row, 1);
    editor->addWidget(Label(Panel4, "Startzeit"), row, 2);
    editor->addWidget(txtIstStart, row, 3);
    ++row;
    auto* flags = new QHBoxLayout;
    for (QCheckBox* box : {chkAnhaenger, chkStartgeld, chkAbgemeldet, chkWarteliste})
        flags->addWidget(box);
    editor->addLayout(flags, row++, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    for (TLbButton* b : {btnTeilnehmerZufuegen, btnTeilnehmerAendern, btnNeu})
        buttons->addWidget(b);
    buttons->addStretch();
    editor->addLayout(buttons, row++, 0, 1, 4);
    editor->setRowStretch(row, 1);

    auto* search = new QHBoxLayout;
    // The search field takes the spare width of its row, and the buttons keep their fixed 70
    // pixels.
    search->addWidget(txtSuchString, 1);
    search->addWidget(btnSuchen1);
    search->addWidget(btnWeiterSuchen);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(btnStartzeitenBerechnen);
    numbers->addWidget(Button1);
    numbers->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(lstStarter);
    left->addLayout(search);
    left->addLayout(numbers);
    // The left column stretches and the fixed-width Panel4 does not.
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addWidget(Panel4);
}

void TMainForm::CreateEingabePage() {
    QWidget* page = tabEingabe;
    // Both radio buttons have the page as parent, so Qt's auto-exclusive rule makes them one
    // choice. Entry by patrol is the choice at start.
    rdoEingabePosten = Named(new QRadioButton(QStringLiteral("Posten"), page), "rdoEingabePosten");
    rdoEingabePatrouille =
        Named(new QRadioButton(QStringLiteral("Patrouille"), page), "rdoEingabePatrouille");
    rdoEingabePatrouille->setChecked(true);
    txtEingabeSuchen = Edit(page, "txtEingabeSuchen");
    btnEingabeSuchen = Button(page, "btnEingabeSuchen", "suchen", 70);
    btnEingabeWeitersuchen = Button(page, "btnEingabeWeitersuchen", "nächster", 70);
    lstEingabePosten = ListBox(page, "lstEingabePosten");
    lstEingabePatrouille = ListBox(page, "lstEingabePatrouille");
    // The two lists share the page's width evenly: each asks for room for
    // the wider rows of the two.
    const int rowsWidth = std::max(EingabePostenRowsWidth(), StarterRowsWidth());
    // Both lists get the same usual width, the larger of the post rows and the patrol rows.
    for (TListBox* list : {lstEingabePosten, lstEingabePatrouille})
        list->SetUsualRowWidth(rowsWidth);
    lblEingabe1 = Named(new QLabel(page), "lblEingabe1");
    lblEingabe2 = Named(new QLabel(page), "lblEingabe2");
    lblEingabe1Descr = Named(new QLabel(page), "lblEingabe1Descr");
    lblEingabe2Descr = Named(new QLabel(page), "lblEingabe2Descr");
    txtEingabe1 = Edit(page, "txtEingabe1");
    txtEingabe2 = Edit(page, "txtEingabe2");
    // Nothing is chosen to enter a value for yet. Hidden editors keep their
    // room, so the lists above stay put while the entry walks from a post
    // with one value to one with two.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblEingabe1, txtEingabe1, lblEingabe2, txtEingabe2}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Label(page, "Eingabe nach "));
    top->addWidget(rdoEingabePosten);
    top->addWidget(rdoEingabePatrouille);
    top->addStretch();
    top->addWidget(txtEingabeSuchen);
    top->addWidget(btnEingabeSuchen);
    top->addWidget(btnEingabeWeitersuchen);
    auto* lists = new QHBoxLayout;
    // Equal stretches of 1 split the page's width evenly between the post list and the patrol
    // list.
    lists->addWidget(lstEingabePosten, 1);
    lists->addWidget(lstEingabePatrouille, 1);
    auto* values = new QGridLayout;
    values->addWidget(lblEingabe1, 0, 0);
    values->addWidget(txtEingabe1, 0, 1);
    values->addWidget(lblEingabe1Descr, 0, 2);
    values->addWidget(lblEingabe2, 1, 0);
    values->addWidget(txtEingabe2, 1, 1);
    values->addWidget(lblEingabe2Descr, 1, 2);
    // The empty column 3 takes the spare width, keeping the labels, editors and descriptions
    // packed at the left.
    values->setColumnStretch(3, 1);
    // Only the two lists grow with the page's height. The search row above and the value rows
    // below keep their size.
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(values);
}

void TMainForm::CreateReportPages() {
    // Each of these four pages holds only its preview. A layout made with the page as parent is
    // installed on that page, and the preview fills it.
    auto previewOnly = [](QWidget* page, const char* name) {
        TPrintFrame* area = PreviewArea(page, name);
        (new QVBoxLayout(page))->addWidget(area);
        return area;
    };
    PrintFrameStartliste = previewOnly(tabStartliste, "PrintFrameStartliste");
    PrintFrameStatistik = previewOnly(tabStatistik, "PrintFrameStatistik");
    PrintFramePostenblatt = previewOnly(tabPostenblatt, "PrintFramePostenblatt");
    PrintFramePatrouillenblatt = previewOnly(tabPatrouillenblatt, "PrintFramePatrouillenblatt");

    // The ranking list with its options above the preview.
    auto* ranking = Named(new TPanel(tabAuswertung), "RankingOptionsPanel");
    // The details are shown by default. cboKategorie2 starts empty here. FillKategorien can fill
    // it with a "<keine Kategorie>" row and ten categories, keeping its current index.
    chkDetails = CheckBox(ranking, "chkDetails", "Detailergebnisse", true);
    cboKategorie2 = Named(new QComboBox(ranking), "cboKategorie2");
    cboKategorie2->setMinimumWidth(160);
    chkIncludeClass = CheckBox(ranking, "chkIncludeClass", "Kategorie anzeigen");
    // chkDetails, chkIncludeClass and chkEtikettenRahmen stand on these TPanel option bars. For
    // that reason chkNewLookClick gives them the plain panel colour rather than a blended one.
    auto* rankingRow = new QHBoxLayout(ranking);
    rankingRow->addWidget(chkDetails);
    rankingRow->addSpacing(20);
    rankingRow->addWidget(Label(ranking, "Kategorie"));
    rankingRow->addWidget(cboKategorie2);
    rankingRow->addSpacing(20);
    rankingRow->addWidget(chkIncludeClass);
    rankingRow->addStretch();
    PrintFrameRangliste = PreviewArea(tabAuswertung, "PrintFrameRangliste");
    // The options bar keeps its height, and the ranking preview gets the rest of the page with
    // stretch 1.
    auto* rankingPage = new QVBoxLayout(tabAuswertung);
    rankingPage->addWidget(ranking);
    rankingPage->addWidget(PrintFrameRangliste, 1);

    // The address labels with the sheet's layout above the preview.
    auto* labels = Named(new TPanel(tabEtiketten), "LabelOptionsPanel");
    // The sheet's offset and the label size take two mask edits each. The label size starts at
    // "07.0" by "03.7".
    txtOfsX = MaskEdit(labels, "txtOfsX", "#0.9;1;_", "00.0", 50);
    txtOfsY = MaskEdit(labels, "txtOfsY", "#0.9;1;_", "00.0", 50);
    txtEtikettX = MaskEdit(labels, "txtEtikettX", "99.9;1;_", "07.0", 50);
    txtEtikettY = MaskEdit(labels, "txtEtikettY", "99.9;1;_", "03.7", 50);
    // These two radio buttons share the labels panel as parent, apart from the entry page's pair.
    // They form their own exclusive choice, with both riders selected at start.
    rdoErsterReiter =
        Named(new QRadioButton(QStringLiteral("nur erster Reiter"), labels), "rdoErsterReiter");
    rdoBeideReiter =
        Named(new QRadioButton(QStringLiteral("beide Reiter"), labels), "rdoBeideReiter");
    rdoBeideReiter->setChecked(true);
    txtErstesEtikett = MaskEdit(labels, "txtErstesEtikett", "99;1;_", "01", 40);
    // Frames around the labels are on by default.
    chkEtikettenRahmen = CheckBox(labels, "chkEtikettenRahmen", "Rahmen", true);
    auto* sheet = new QHBoxLayout;
    sheet->addWidget(Label(labels, "Offest"));
    sheet->addWidget(txtOfsX);
    sheet->addWidget(txtOfsY);
    sheet->addSpacing(16);
    sheet->addWidget(Label(labels, "Etikettengrösse"));
    sheet->addWidget(txtEtikettX);
    sheet->addWidget(txtEtikettY);
    sheet->addStretch();
    auto* print = new QHBoxLayout;
    print->addWidget(rdoErsterReiter);
    print->addWidget(rdoBeideReiter);
    print->addSpacing(16);
    print->addWidget(Label(labels, "erstes Etikett"));
    print->addWidget(txtErstesEtikett);
    print->addSpacing(16);
    print->addWidget(chkEtikettenRahmen);
    print->addStretch();
    auto* labelRows = new QVBoxLayout(labels);
    labelRows->addLayout(sheet);
    labelRows->addLayout(print);
    PrintFrameEtiketten = PreviewArea(tabEtiketten, "PrintFrameEtiketten");
    auto* labelPage = new QVBoxLayout(tabEtiketten);
    labelPage->addWidget(labels);
    labelPage->addWidget(PrintFrameEtiketten, 1);
}

void TMainForm::CreateOptionsPage() {
    QWidget* page = tabOptions;
    PaintBox4 = Background(page, "PaintBox4");
    KatList = Named(new TValueListEditor(QStringLiteral("Nr"), QStringLiteral("Kategorie"), page),
                    "KatList");
    // Ten rows are made, with keys 1 to 10, and only the first two have names. FillKategorien
    // offers one entry per key. An unnamed key falls back to its key text, so key 3 shows as "3".
    // LoadEvent keeps these rows when a file brings no texts, and SaveEvent writes them out.
    StringList categories;
    categories.Add("1=offen");
    categories.Add("2=OKV");
    for (int k = 3; k <= 10; ++k)
        categories.Add(std::to_string(k) + "=");
    KatList->SetStrings(categories);
    // The table is at least 260 pixels wide, so both columns stay readable however the page is
    // split.
    KatList->setMinimumWidth(260);
    // The memo's text becomes the event's Zusatzinfo through LinesText, with each line ending in
    // CR LF. It comes back through PlainText, joined by plain line feeds.
    memoZusatzinfo = Named(new TMemo(page), "memoZusatzinfo");

    auto* general = new QGroupBox(QStringLiteral(" allgemeine Optionen "), page);
    // chkNewLook's state chooses between the two looks in chkNewLookClick. The row and tab
    // painters also read it.
    chkNewLook = BitCheckBox(general, "chkNewLook", "Neues Design");
    chkShowExcel = BitCheckBox(general, "chkShowExcel", "Excel File autmatisch anzeigen");
    rdoExcelExportMode =
        Named(new TRadioGroup(QStringLiteral("Excel Export Mode"), general), "rdoExcelExportMode");
    rdoExcelExportMode->SetItems({"einzeilig", "zweizeilig", "kompakt"});
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(chkNewLook);
    generalLayout->addWidget(chkShowExcel);
    generalLayout->addWidget(rdoExcelExportMode);

    // SponsorOptions moves these three controls to and from the event: direction 0 on save and 1
    // on load.
    auto* sponsor = new QGroupBox(QStringLiteral("Sponsorbar"), page);
    txtSponsorFile = Edit(sponsor, "txtSponsorFile");
    btnChooseSponsor = Button(sponsor, "btnChooseSponsor", "auswählen", 80);
    chkSponsorStart = BitCheckBox(sponsor, "chkSponsorStart", "Startliste");
    chkSponsorRang = BitCheckBox(sponsor, "chkSponsorRang", "Rangliste");
    auto* sponsorLayout = new QGridLayout(sponsor);
    sponsorLayout->addWidget(Label(sponsor, "Sponsor JPG"), 0, 0);
    sponsorLayout->addWidget(txtSponsorFile, 0, 1);
    sponsorLayout->addWidget(btnChooseSponsor, 0, 2);
    sponsorLayout->addWidget(Label(sponsor, "anzeigen in"), 1, 0);
    sponsorLayout->addWidget(chkSponsorStart, 1, 1, 1, 2);
    sponsorLayout->addWidget(chkSponsorRang, 2, 1, 1, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(Label(page, "Liste der definierten Kategorien"));
    // Stretches of 2 and 1 give the category table twice the memo's share of the page's height.
    left->addWidget(KatList, 2);
    left->addWidget(Label(page, "Zusatzinformationen zum Postenblatt"));
    left->addWidget(memoZusatzinfo, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(general);
    right->addWidget(sponsor);
    // The trailing stretch keeps both group boxes at the top of the right column.
    right->addStretch();
    // Equal stretches split the options page into two halves of the same width.
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
}

void TMainForm::CreateStatusPanel() {
    // StatusLabel is written by UpdateStatusLine after list refreshes. The save window also writes
    // to it during a save and repaints it at once.
    StatusPanel = Named(new TPanel(this), "StatusPanel");
    StatusPanel->setFixedHeight(25);
    PaintBox3 = Background(StatusPanel, "PaintBox3");
    StatusLabel = Named(new QLabel(StatusPanel), "StatusLabel");
    auto* layout = new QHBoxLayout(StatusPanel);
    // Margins of 6 pixels left and right, and none above or below, leave the label the panel's
    // whole fixed height of 25 pixels.
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(StatusLabel, 1);
}

void TMainForm::CreateDialogs() {
    // The dialogs are owned through unique_ptr members, so they live as long as the window.
    OpenDialog = std::make_unique<TOpenDialog>();
    OpenDialog->Title = QStringLiteral("Patrouillenritt öffnen");
    OpenDialog->Filter = QStringLiteral("Patrouillenritte|*.pat");
    OpenDialog->DefaultExt = QStringLiteral("pat");
    OpenDialog->FileName = QStringLiteral("*.pat");
    OpenDialog->Options |= ofFileMustExist;

    // The save-as dialog copies its filter, default extension and file name from the open dialog.
    // It must therefore be made after it, and both work on .pat files.
    SaveAsDialog = std::make_unique<TSaveDialog>();
    SaveAsDialog->Title = QStringLiteral("Patrouillenritt speichern als...");
    SaveAsDialog->Filter = OpenDialog->Filter;
    SaveAsDialog->DefaultExt = OpenDialog->DefaultExt;
    SaveAsDialog->FileName = OpenDialog->FileName;
    SaveAsDialog->Options |= ofOverwritePrompt | ofPathMustExist;

    // The sponsor picture dialog accepts only existing .jpg files.
    OpenDialogJPG = std::make_unique<TOpenDialog>();
    OpenDialogJPG->Title = QStringLiteral("Bild öffnen");
    OpenDialogJPG->Filter = QStringLiteral("JPeg Bilder|*.jpg");
    OpenDialogJPG->DefaultExt = QStringLiteral("jpg");
    OpenDialogJPG->FileName = QStringLiteral("*.jpg");
    OpenDialogJPG->Options |= ofFileMustExist;

    // Each entry holds a reference to a dialog member, so the loop below creates and fills
    // SaveHTMLDialog, SaveExcelDialog and SavePDFDialog in place.
    struct ExportSpec {
        std::unique_ptr<TSaveDialog>& dialog;
        const char* title;
        const char* filter;
        const char* fileName;
        const char* ext;
    };
    // The HTML entry's file name offers both .html and .htm, and .html is the default extension.
    const ExportSpec exports[] = {
        {SaveHTMLDialog, "Export in eine Webseite", "Web Pages|*.html;*.htm", "*.html;*.htm",
         "html"},
        {SaveExcelDialog, "Export nach MS Excel", "Excel Dateien|*.xls", "*.xls", "xls"},
        {SavePDFDialog, "Erstellen einer PDF Datei", "Adobe Acrobat (PDF) Files|*.pdf", "*.pdf",
         "pdf"},
    };
    for (const ExportSpec& spec : exports) {
        spec.dialog = std::make_unique<TSaveDialog>();
        spec.dialog->Title = QString::fromUtf8(spec.title);
        spec.dialog->Filter = QString::fromUtf8(spec.filter);
        spec.dialog->FileName = QString::fromUtf8(spec.fileName);
        spec.dialog->DefaultExt = QString::fromUtf8(spec.ext);
        // Like save-as, every export dialog asks before overwriting a file and wants a folder that
        // already exists.
        spec.dialog->Options |= ofOverwritePrompt | ofPathMustExist;
    }
}
