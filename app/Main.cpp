// The main window's creation and end, its file commands, the question
// before unsaved changes are dropped, and the handlers that mark the
// event modified.

#include "Main.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <ctime>

#include "AutoSaveFile.h"
#include "Btchkbox.h"
#include "Dialogs.h"
#include "EventSave.h"
#include "Lbbutton.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Printetiketten.h"
#include "Printpatrouillenblatt.h"
#include "Printpostenblatt.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "Printstatistik.h"
#include "ProgramFiles.h"
#include "ProgramStart.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "RadioGroup.h"
#include "Sawfishcaption.h"
#include "ToolBar.h"
#include "TypedFields.h"
#include "Updateunit.h"
#include "ValueListEditor.h"
#include "WindowPlacement.h"

TMainForm* MainForm = nullptr;

namespace {

// The names of an event that has no file of its own: after start and
// after "Neu".
const QString kNonameFile = QStringLiteral("noname.pat");
const QString kUnnamedFile = QStringLiteral("unbenannt.pat");

} // namespace

std::string ProgramSettingsFileName() {
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return SettingsFileName(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
        QFile::encodeName(config).toStdString());
}

TMainForm::TMainForm(QWidget* parent, std::string settingsFile)
    : Form(parent), settingsFile_(std::move(settingsFile)) {
    Q_INIT_RESOURCE(app);
    setObjectName(QStringLiteral("MainForm"));
    // The program's dialogs and messages belong to this window.
    Form::SetMainWindow(this);
    setWindowTitle(kApplicationTitle);
    setWindowIcon(ProgramIcon());
    resize(kMainFormSize);
    SawfishCaption1 = new TSawfishCaption(this);

    // The editors are built with the pages and fill themselves at once.
    postenTyped_ = new TypedFields(this);
    starterTyped_ = new TypedFields(this);
    eingabeTyped_ = new TypedFields(this);
    CreateActions();
    CreateToolBar();
    CreatePages();
    CreateStatusPanel();
    CreateDialogs();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Pages, 1);
    layout->addWidget(StatusPanel);

    FormCreate();
}

TMainForm::~TMainForm() {
    // The controls go after this body; none of their signals may reach the
    // window any more.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    FormDestroy();
}

void TMainForm::FormCreate() {
    // Numbers are read and written with "." whatever the locale: the
    // conversions never look at it.
    FirstShow = true;
    SetFileName(kNonameFile);
    BackupDirectory = SystemPathToQString(DefaultBackupDirectory());
    // The copies go to a folder, not to a diskette: the hint says which.
    const QString backupHint = QStringLiteral("Automatische Sicherungskopie in den Ordner ") +
                               QDir::cleanPath(ShownPath(BackupDirectory));
    acBackup->setToolTip(backupHint);
    acBackup->setStatusTip(backupHint);
    CategoryFilter = 0;
    event_ = std::make_unique<EventData>();
    Posten = &event_->Posten;
    Starter = &event_->Starter;
    Starter->SetFilter(&CategoryFilter);
    CreateReports();
    Pages->setCurrentWidget(tabMain);
    CreateSheetReports();
    ConnectHandlers();
    ReadSettings();
}

void TMainForm::ConnectHandlers() {
    connect(acNew, &QAction::triggered, this, Guard([this] { acNewExecute(); }));
    connect(acOpen, &QAction::triggered, this, Guard([this] { acOpenExecute(); }));
    connect(acSave, &QAction::triggered, this, Guard([this] { acSaveExecute(); }));
    connect(acSaveAs, &QAction::triggered, this, Guard([this] { acSaveAsExecute(); }));
    connect(acAutoSave, &QAction::triggered, this, Guard([this] { acAutoSaveExecute(); }));
    connect(actDelete, &QAction::triggered, this, Guard([this] { actDeleteExecute(); }));
    connect(actUpdateCheck, &QAction::triggered, this, Guard([this] { actUpdateCheckExecute(); }));
    connect(SaveTimer, &QTimer::timeout, this, Guard([this] { SaveTimerTimer(); }));

    connect(txtTitel, &QLineEdit::textChanged, this, Guard([this] { txtTitelChange(); }));
    rdoMethode->OnClick = Guard([this] { rdoMethodeClick(); });
    connect(memoZusatzinfo, &QPlainTextEdit::textChanged, this,
            Guard([this] { memoZusatzinfoChange(); }));
    connect(txtSponsorFile, &QLineEdit::textChanged, this,
            Guard([this] { memoZusatzinfoChange(); }));
    btnChooseSponsor->OnClick = Guard([this] { btnChooseSponsorClick(); });
    chkNewLook->OnClick = Guard([this](QObject* sender) { chkNewLookClick(sender); });
    chkSponsorStart->OnClick = Guard([this](QObject* sender) { chkSponsorClick(sender); });
    chkSponsorRang->OnClick = Guard([this](QObject* sender) { chkSponsorClick(sender); });
    KatList->OnStringsChange = Guard([this] { KatListStringsChange(); });
    // A category being typed is a change before Enter takes it.
    KatList->OnTyping = Guard([this] { SetModified(true); });

    connect(Pages, &QTabWidget::currentChanged, this, Guard([this](int index) {
                ShowPage(index);
                PagesChange();
            }));
    for (TPaintBox* box : {PaintBox1, PaintBox2, PaintBox3, PaintBox4})
        box->OnPaint = Guard([this](QObject* sender) { PaintBox1Paint(sender); });
    ToolBar1->OnCustomDraw = [this](TToolBar* bar, QtCanvas& canvas, const TRect& rect) {
        RunGuarded([&] { ToolBar1CustomDraw(bar, canvas, rect); });
    };
    Pages->OnDrawTab = [this](TPageControl* control, QtCanvas& canvas, int index, const TRect& rect,
                              bool active) {
        RunGuarded([&] { PagesDrawTab(control, canvas, index, rect, active); });
    };
    ConnectListHandlers();
    ConnectPostenHandlers();
    ConnectStarterHandlers();
    ConnectReportHandlers();
    ConnectEingabeHandlers();
    ConnectMailHandler();
}

void TMainForm::FormShow() {
    if (!FirstShow)
        return;
    FirstShow = false;
    chkNewLookClick(this);
    FillKategorien(cboKategorie);
    FillKategorien(cboKategorie2);
    // What the editors show now is where the user starts from.
    for (TypedFields* editor : {postenTyped_, starterTyped_, eingabeTyped_})
        editor->AllShown();
    ShowPage(Pages->currentIndex());
}

void TMainForm::FormDestroy() {
    DestroyReports();
    DetachSheetReports();
    Posten = nullptr;
    Starter = nullptr;
    event_.reset();
    try {
        WriteSettings();
    } catch (...) {
        ShowHandlerError(std::current_exception());
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    FormShow();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    // The colours of the controls depend on the heights of the backgrounds
    // behind them. Before the first showing the look is not applied yet.
    if (!FirstShow)
        chkNewLookClick(this);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!QuerySave()) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

bool TMainForm::IsModified() const {
    return acSave->isEnabled();
}

void TMainForm::SetModified(bool modified) {
    acSave->setEnabled(modified);
}

void TMainForm::SetCaptionFileName() {
    setWindowTitle(kApplicationTitle + QStringLiteral(" - ") + FileName);
}

void TMainForm::SetFileName(const QString& fileName) {
    FileName = fileName;
    autoSaveFile_.clear();
    autoSaveToldUser_ = false;
    if (HasChosenFileName())
        eventFolder_ = QFileInfo(FileName).absolutePath();
}

bool TMainForm::HasChosenFileName() const {
    return FileName != kNonameFile && FileName != kUnnamedFile;
}

bool TMainForm::QuerySave() {
    // A category still being typed belongs to the event the user is asked
    // about, and goes into the file with it.
    KatList->CommitEdit();
    if (!IsModified())
        return true;
    TModalResult answer = MessageBox(FileName + QStringLiteral(" speichern?"),
                                     QStringLiteral("Ritt nicht gespeichert"),
                                     MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == mrCancel)
        return false;
    // The event is only given up once it is safe on disk: a failed save
    // keeps it (SaveEvent has told the user why).
    if (answer == mrYes)
        return HasChosenFileName() ? SaveEvent(FileName) : SaveUnderNewName();
    return true;
}

void TMainForm::acNewExecute() {
    if (!QuerySave())
        return;
    Posten->Resize(0);
    Starter->Resize(0);
    EventChanged(EventChange::Replaced, 0);
    UpdatePageActions(nullptr);
    rdoMethode->SetItemIndex(1);
    Pages->setCurrentWidget(tabMain);
    txtTitel->setText(QString());
    SetModified(false);
    SetFileName(kUnnamedFile);
    SetCaptionFileName();
}

void TMainForm::acOpenExecute() {
    if (!QuerySave())
        return;
    if (!OpenDialog->Execute())
        return;
    Pages->setCurrentWidget(tabMain);
    const QString path = OpenDialog->FileName;
    QString reason;
    if (!LoadEvent(path, &reason)) {
        ShowMessage(QStringLiteral("Fehler beim laden der Daten.") +
                    (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
        return;
    }
    SetFileName(path);
    SetCaptionFileName();
}

void TMainForm::acSaveExecute() {
    // Every unnamed event has the same name: saved under it, one would
    // replace the other.
    if (!HasChosenFileName()) {
        SaveUnderNewName();
        return;
    }
    SaveEvent(FileName);
    SetCaptionFileName();
}

void TMainForm::acSaveAsExecute() {
    SaveUnderNewName();
}

QString TMainForm::OfferedFileName() const {
    if (HasChosenFileName())
        return FileName;
    // A new event is offered no other event's file: Enter would replace it.
    // Its title names it, in the folder the events were kept in so far.
    const AnsiString title = FileNameOfTitle(FromQString(txtTitel->text()));
    const QString name = title.empty() ? QString() : ToQString(title) + QStringLiteral(".pat");
    if (eventFolder_.isEmpty())
        return name.isEmpty() ? QStringLiteral("*.pat") : name;
    return eventFolder_ + QLatin1Char('/') + name;
}

bool TMainForm::SaveUnderNewName() {
    SaveAsDialog->FileName = OfferedFileName();
    if (!SaveAsDialog->Execute())
        return false;
    Pages->setCurrentWidget(tabMain);
    // The new name stays even when the save fails: the next save tries it
    // again.
    SetFileName(SaveAsDialog->FileName);
    const bool saved = SaveEvent(FileName);
    if (!saved)
        ShowMessage(QStringLiteral("Der Patrouillenritt konnte nicht unter ") + FileName +
                    QStringLiteral(" gespeichert werden."));
    SetCaptionFileName();
    return saved;
}

void TMainForm::acAutoSaveExecute() {
    if (SaveTimer->isActive())
        SaveTimer->stop();
    else
        SaveTimer->start();
    acAutoSave->setChecked(SaveTimer->isActive());
}

void TMainForm::SaveTimerTimer() {
    // A tick that comes while a save is under way leaves it alone.
    if (!IsModified() || saving_)
        return;
    if (HasChosenFileName())
        SaveEvent(FileName);
    else
        AutoSaveUnnamed();
}

void TMainForm::AutoSaveUnnamed() {
    if (autoSaveFile_.isEmpty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        // The folder's bytes are kept as they are, also where they are no
        // UTF-8: the file goes into the folder just made.
        const std::string folder = AutoSaveFolder(UserDataFolder());
        autoSaveFile_ =
            SystemPathToQString(NewAutoSaveFileName(folder, FromQString(txtTitel->text()), local));
    }
    const bool saved = SaveEvent(autoSaveFile_);
    if (autoSaveToldUser_)
        return;
    if (!saved) {
        // Nothing of this event is there yet: the next tick looks for a
        // free name again rather than trusting this one still is.
        autoSaveFile_.clear();
        return;
    }
    autoSaveToldUser_ = true;
    MessageBox(QStringLiteral("Der Patrouillenritt hat noch keinen Dateinamen. AutoSave "
                              "speichert ihn darum in der Datei\n\n") +
                   ShownPath(autoSaveFile_) +
                   QStringLiteral("\n\nMit \"Speichern unter\" geben Sie ihm einen eigenen "
                                  "Namen."),
               kApplicationTitle, MsgButtons::Ok, MsgIcon::Information);
}

void TMainForm::actDeleteExecute() {
    QWidget* page = Pages->currentWidget();
    if (page == tabMain)
        DeletePosten();
    else if (page == tabStarter)
        DeleteStarter();
    else if (page == tabEingabe)
        ClearStarterValues();
}

void TMainForm::actUpdateCheckExecute() {
    if (frmUpdateCheck)
        frmUpdateCheck->ShowModal();
}

void TMainForm::rdoMethodeClick() {
    SetModified(true);
}

void TMainForm::memoZusatzinfoChange() {
    SetModified(true);
}

void TMainForm::btnChooseSponsorClick() {
    // Cancelling removes the sponsor picture; a name the event cannot keep
    // is told and leaves the picture as it was.
    if (!OpenDialogJPG->Execute())
        txtSponsorFile->setText(QString());
    else if (AcceptedFileName(OpenDialogJPG->FileName))
        txtSponsorFile->setText(OpenDialogJPG->FileName);
}

void TMainForm::chkSponsorClick(QObject* sender) {
    chkNewLookClick(sender);
    // Where the sponsor is shown is stored with the event.
    SetModified(true);
}

void TMainForm::KatListStringsChange() {
    FillKategorien(cboKategorie);
    FillKategorien(cboKategorie2);
    SetModified(true);
}
