#pragma once
// The program's main window: a tool bar of commands, ten pages and a
// status line. It owns the open event (its posts and patrols), the file
// it came from and whether it has unsaved changes, and carries the file
// commands with the automatic saving every five minutes.
//
// The window is split by concern: Main.cpp creates it and runs the
// commands, MainPages.cpp builds the pages, MainLists.cpp keeps the list
// boxes in line with the event, MainLook.cpp paints the look,
// MainSettings.cpp keeps the settings file and MainEvent.cpp moves the
// event between the controls and the event file.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "Dataclasses.h"
#include "Eventfile.h"
#include "Form.h"
#include "Geometry.h"
#include "StarterRows.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QTimer;
class QtCanvas;
class CPrintEtiketten;
class CPrintPatrouillenblatt;
class CPrintPostenblatt;
class CPrintStatistik;
class TBitCheckBox;
class TLbButton;
class TListBox;
class TMaskEdit;
class TOpenDialog;
class TPageControl;
class TPaintBox;
class TPrintFrame;
class CPrintBase;
class CPrintRangliste;
class CPrintStartliste;
class TPanel;
class TRadioGroup;
class TSaveDialog;
class TSawfishCaption;
class TToolBar;
class TValueListEditor;
class TypedFields;

// The settings file of this program run: beside the program when its
// folder is writable, else in the user's configuration folder.
std::string ProgramSettingsFileName();
class TMainForm : public Form {
    Q_OBJECT
public:
    // Reads its settings from settingsFile and writes them back there
    // when it is destroyed.
    explicit TMainForm(QWidget* parent = nullptr,
                       std::string settingsFile = ProgramSettingsFileName());
    ~TMainForm() override;

    // The window's own caption bar; the caption hook leaves it alone.
    TSawfishCaption* SawfishCaption1 = nullptr;

    // --- Tool bar and commands ---
    TToolBar* ToolBar1 = nullptr;
    QAction* acNew = nullptr;
    QAction* acOpen = nullptr;
    // Enabled exactly while the event has unsaved changes.
    QAction* acSave = nullptr;
    QAction* acSaveAs = nullptr;
    QAction* acAutoSave = nullptr;
    QAction* acBackup = nullptr;
    QAction* acOptions = nullptr;
    QAction* actDelete = nullptr;
    QAction* actPrint = nullptr;
    QAction* actPreviousPage = nullptr;
    QAction* actNextPage = nullptr;
    QAction* actExportHTML = nullptr;
    QAction* actExportExcel = nullptr;
    QAction* actExportPDF = nullptr;
    QAction* actSendEmail = nullptr;
    QAction* actUpdateCheck = nullptr;

    // --- Pages, in their order ---
    TPageControl* Pages = nullptr;
    QWidget* tabMain = nullptr;
    QWidget* tabStarter = nullptr;
    QWidget* tabStartliste = nullptr;
    QWidget* tabEingabe = nullptr;
    QWidget* tabAuswertung = nullptr;
    QWidget* tabStatistik = nullptr;
    QWidget* tabPostenblatt = nullptr;
    QWidget* tabPatrouillenblatt = nullptr;
    QWidget* tabEtiketten = nullptr;
    QWidget* tabOptions = nullptr;

    // "Globale Daten": title, method, the post list and the post editor.
    QLineEdit* txtTitel = nullptr;
    TListBox* lstPosten = nullptr;
    TPanel* Panel2 = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    QLineEdit* txtPostenTitel = nullptr;
    QLineEdit* txtZielPunkte = nullptr;
    QLineEdit* txtZielZeit = nullptr;
    TRadioGroup* rdoBewertung = nullptr;
    QCheckBox* chkEntscheidung = nullptr;
    QGroupBox* GroupBox1 = nullptr; // " erweiterte Einstellungen "
    QLineEdit* txtWertungsfaktor = nullptr;
    QLineEdit* txt0Punkte = nullptr;
    QLineEdit* txt0Zeit = nullptr;
    QSlider* trkGewichtung = nullptr;
    QLabel* lblGewichtung = nullptr;
    TLbButton* btnZufuegen = nullptr;
    TLbButton* btnAendern = nullptr;
    TLbButton* btnPostenlisteUp = nullptr;
    TLbButton* btnPostenlisteDown = nullptr;
    TRadioGroup* rdoMethode = nullptr;

    // "Teilnehmer": the patrol list, its search bar and the patrol editor.
    TPaintBox* PaintBox2 = nullptr;
    TListBox* lstStarter = nullptr;
    QLineEdit* txtSuchString = nullptr;
    TLbButton* btnSuchen1 = nullptr;
    TLbButton* btnWeiterSuchen = nullptr;
    TLbButton* btnStartzeitenBerechnen = nullptr;
    TLbButton* Button1 = nullptr; // "Startnr. zuweisen"
    TPanel* Panel4 = nullptr;
    QLineEdit* txtGruppenName = nullptr;
    QComboBox* cboKategorie = nullptr;
    QLineEdit* txtReiter1 = nullptr;
    QLineEdit* txtReiter2 = nullptr;
    QLineEdit* txtStrasse1 = nullptr;
    QLineEdit* txtStrasse2 = nullptr;
    QLineEdit* txtOrt1 = nullptr;
    QLineEdit* txtOrt2 = nullptr;
    QLineEdit* txtEMail1 = nullptr;
    QLineEdit* txtEMail2 = nullptr;
    QLineEdit* txtTelefon1 = nullptr;
    QLineEdit* txtTelefon2 = nullptr;
    QLineEdit* txtPferd1 = nullptr;
    QLineEdit* txtPferd2 = nullptr;
    QLineEdit* txtRasse1 = nullptr;
    QLineEdit* txtRasse2 = nullptr;
    TMaskEdit* txtAlter1 = nullptr;
    TMaskEdit* txtAlter2 = nullptr;
    TMaskEdit* txtWunschStart = nullptr;
    TMaskEdit* txtIstStart = nullptr;
    QCheckBox* chkAnhaenger = nullptr;
    QCheckBox* chkStartgeld = nullptr;
    QCheckBox* chkAbgemeldet = nullptr;
    QCheckBox* chkWarteliste = nullptr;
    TLbButton* btnTeilnehmerZufuegen = nullptr;
    TLbButton* btnTeilnehmerAendern = nullptr;
    TLbButton* btnNeu = nullptr;

    // "Daten Eingabe": the results entry.
    QRadioButton* rdoEingabePosten = nullptr;
    QRadioButton* rdoEingabePatrouille = nullptr;
    QLineEdit* txtEingabeSuchen = nullptr;
    TLbButton* btnEingabeSuchen = nullptr;
    TLbButton* btnEingabeWeitersuchen = nullptr;
    TListBox* lstEingabePosten = nullptr;
    TListBox* lstEingabePatrouille = nullptr;
    QLabel* lblEingabe1 = nullptr;
    QLabel* lblEingabe2 = nullptr;
    QLabel* lblEingabe1Descr = nullptr;
    QLabel* lblEingabe2Descr = nullptr;
    QLineEdit* txtEingabe1 = nullptr;
    QLineEdit* txtEingabe2 = nullptr;

    // The report pages: each holds the area of its report's preview.
    TPrintFrame* PrintFrameStartliste = nullptr;
    QCheckBox* chkDetails = nullptr;
    QComboBox* cboKategorie2 = nullptr;
    QCheckBox* chkIncludeClass = nullptr;
    TPrintFrame* PrintFrameRangliste = nullptr;
    TPrintFrame* PrintFrameStatistik = nullptr;
    TPrintFrame* PrintFramePostenblatt = nullptr;
    TPrintFrame* PrintFramePatrouillenblatt = nullptr;
    TMaskEdit* txtOfsX = nullptr;
    TMaskEdit* txtOfsY = nullptr;
    TMaskEdit* txtEtikettX = nullptr;
    TMaskEdit* txtEtikettY = nullptr;
    QRadioButton* rdoErsterReiter = nullptr;
    QRadioButton* rdoBeideReiter = nullptr;
    TMaskEdit* txtErstesEtikett = nullptr;
    QCheckBox* chkEtikettenRahmen = nullptr;
    TPrintFrame* PrintFrameEtiketten = nullptr;

    // "Optionen".
    TPaintBox* PaintBox4 = nullptr;
    TValueListEditor* KatList = nullptr;
    QPlainTextEdit* memoZusatzinfo = nullptr;
    TBitCheckBox* chkNewLook = nullptr;
    TBitCheckBox* chkShowExcel = nullptr;
    TRadioGroup* rdoExcelExportMode = nullptr;
    QLineEdit* txtSponsorFile = nullptr;
    TLbButton* btnChooseSponsor = nullptr;
    TBitCheckBox* chkSponsorStart = nullptr;
    TBitCheckBox* chkSponsorRang = nullptr;

    // Status line.
    TPanel* StatusPanel = nullptr;
    TPaintBox* PaintBox3 = nullptr;
    QLabel* StatusLabel = nullptr;

    // Dialogs and the auto-save timer.
    std::unique_ptr<TOpenDialog> OpenDialog;
    std::unique_ptr<TSaveDialog> SaveAsDialog;
    std::unique_ptr<TOpenDialog> OpenDialogJPG;
    std::unique_ptr<TSaveDialog> SaveHTMLDialog;
    std::unique_ptr<TSaveDialog> SaveExcelDialog;
    std::unique_ptr<TSaveDialog> SavePDFDialog;
    QTimer* SaveTimer = nullptr;

    // --- The open event ---
    // Its posts and patrols. Both lists live as long as the window: a
    // loaded event's records are moved into them.
    PostenListe* Posten = nullptr;
    StarterListe* Starter = nullptr;
    // The category whose patrols the patrol list lets through (0 = all);
    // the patrol list and every post's result list filter through it.
    int32_t CategoryFilter = 0;
    // The event's file: "noname.pat" after start, "unbenannt.pat" after
    // "Neu", until the user opens a file or saves under a name. Paths the
    // window holds are made from the file system's bytes by
    // SystemPathToQString and go back by QStringToSystemPath, so a folder
    // named in another encoding is still found.
    QString FileName;
    // Where each save also writes a copy while acBackup is checked.
    QString BackupDirectory;
    bool FirstShow = true;

    bool IsModified() const;
    void SetModified(bool modified);
    // False while the event still carries the name it was given at start
    // or by "Neu": it is then never saved under that name, which every
    // unnamed event shares. "Speichern" asks for a name, the auto-save
    // writes into a file of the event's own in the user's data folder.
    bool HasChosenFileName() const;
    // That file of an unnamed event, once the auto-save has written it
    // ("" before). Later auto-saves of the event write the same file.
    const QString& AutoSaveFile() const { return autoSaveFile_; }
    // True while a save is under way.
    bool IsSaving() const { return saving_; }

    // --- Commands ---
    void acNewExecute();
    void acOpenExecute();
    void acSaveExecute();
    void acSaveAsExecute();
    void acAutoSaveExecute();
    void SaveTimerTimer();
    void actDeleteExecute();
    void actUpdateCheckExecute();
    // True when the caller may discard the open event: it had no unsaved
    // changes, the user declined to save them, or saving them succeeded.
    bool QuerySave();

    // The event file. SaveEvent reports its own failures to the user;
    // LoadEvent changes nothing unless the whole file was read, and then
    // reason, when given, says why.
    bool SaveEvent(const QString& fileName);
    bool LoadEvent(const QString& fileName, QString* reason = nullptr);
    // Direction 0 copies the sponsor controls into event, 1 the other way.
    void SponsorOptions(EventData& event, int direction);

    // --- Handlers of the event's controls ---
    void txtTitelChange();
    void rdoMethodeClick();
    void memoZusatzinfoChange();
    void btnChooseSponsorClick();
    void chkSponsorClick(QObject* sender);
    void KatListStringsChange();

    // --- Pages and lists ---
    void PagesChange();
    void tabMainShow();
    void tabStarterShow();
    void tabEingabeShow();
    void tabOptionsShow();
    void RefreshPostenLists(bool sync);
    void RefreshStarterLists();
    void SyncAllValueLists();
    void UpdateStatusLine();
    void FillKategorien(QComboBox* combo);
    void DeletePosten();
    void DeleteStarter();
    void ClearStarterValues();

    // --- Report pages (MainReports.cpp) ---
    // The list reports; the window owns them for its whole life.
    std::unique_ptr<CPrintStartliste> Startliste;
    std::unique_ptr<CPrintRangliste> Rangliste;
    void Evaluate();
    void tabStartlisteShow();
    void tabAuswertungShow();
    void tabStatistikShow();
    void tabPostenblattShow();
    void tabPatrouillenblattShow();
    void tabEtikettenShow();
    // Points the print dialog and the print, paging and export commands at
    // frame's report; with none (or a frame without a report) they and mail
    // and delete are disabled, which pages enable again.
    void UpdatePageActions(TPrintFrame* frame);
    // frame's report changed: its preview is painted anew where the reader
    // is, and when it is the page shown the page commands follow its
    // page count.
    void RefreshPreview(TPrintFrame* frame);
    void actPrintExecute();
    void actPreviousPageExecute();
    void actNextPageExecute();
    void actExportHTMLExecute();
    void actExportExcelExecute();
    void actExportPDFExecute();
    void chkDetailsClick();
    void cboKategorie2Change();
    // The report of the preview the commands act on, or null.
    CPrintBase* ActiveReport() const;
    // The sponsor picture a list shows: none when not shown there, else
    // txtSponsorFile's name, or none when the event could not keep that
    // name (the user is told).
    AnsiString SponsorFileName(bool shown) const;

    // --- Posts and patrols ---
    // What an edit changed, for EventChanged.
    enum class EventChange {
        Posts,       // fields or order of posts
        PostAdded,   // a post without results yet
        PostDeleted, // the post given is the one that took its row
        Patrols,     // fields or order of patrols
        PatrolsAddedOrDeleted,
        Replaced, // a new or loaded event took the open one's place
    };
    // The one way back from every command that changes the event: brings
    // the results in step where records came or went, refills the lists,
    // selects the changed record (the patrol with that Id, or the post),
    // shows the selected patrol's record in the patrol editor and the
    // selected result on the entry page, and marks the event modified. A
    // replaced event starts every page as the program's start does:
    // nothing selected or filtered, empty editors, previews at their first
    // page; its command marks it, knowing whether it is saved.
    void EventChanged(EventChange what, int32_t id, const PostenData* post = nullptr);
    void ShowPosten(int row);
    void ClearEntscheidungsposten();
    void btnZufuegenClick();
    void btnAendernClick();
    void btnPostenlisteUpClick();
    void btnPostenlisteDownClick();
    void trkGewichtungChange();
    void lstPostenKeyDown(int& key);
    void lstPostenDrawItem(TListBox* list, int row, QtCanvas& canvas, const TRect& rect,
                           bool selected);
    // Copies that row's patrol into the editor, which then writes to it
    // (nothing for a row below 0).
    void ShowStarter(int row);
    int32_t NextStarterId() const;
    // Searches the patrols from that row of the patrol list on; a hit is
    // selected on both pages and shown. A miss beeps.
    bool FindStarter(const AnsiString& text, int start);
    void btnTeilnehmerZufuegenClick();
    void btnTeilnehmerAendernClick();
    void btnNeuClick();
    void btnSuchen1Click();
    void btnWeiterSuchenClick();
    void txtSuchStringKeyPress(char& key);
    void Button1Click();
    void lstStarterKeyDown(int& key);
    void lstStarterDrawItem(TListBox* list, int row, QtCanvas& canvas, const TRect& rect,
                            bool selected);
    // The name a patrol row shows for category (empty for none).
    AnsiString CategoryName(int32_t category) const;
    // The patrol the editor shows (0 for none): "ändern" writes to it.
    int32_t ShownStarterId() const { return shownStarterId_; }
    // The patrols the patrol lists show, row by row.
    const StarterRows& StarterListRows() const { return starterRows_; }

    // --- Start times and results entry ---
    void btnStartzeitenBerechnenClick();
    // Sets up the value editors for the selected post and that patrol row.
    void ShowEingabe(int row);
    // Stores the typed value(s) into the selected result, then moves on.
    void StoreEingabe();
    void lstEingabePatrouilleClick();
    void lstEingabePostenClick();
    void txtEingabe1KeyPress(char& key);
    void txtEingabe2KeyPress(char& key);
    void btnEingabeSuchenClick();
    void btnEingabeWeitersuchenClick();
    void txtEingabeSuchenKeyPress(char& key);
    void lstEingabePostenDrawItem(TListBox* list, int row, QtCanvas& canvas, const TRect& rect,
                                  bool selected);

    // --- Look ---
    void chkNewLookClick(QObject* sender);
    void PaintBox1Paint(QObject* sender);
    void ToolBar1CustomDraw(TToolBar* bar, QtCanvas& canvas, const TRect& rect);
    void PagesDrawTab(TPageControl* control, QtCanvas& canvas, int index, const TRect& rect,
                      bool active);

    // --- The statistics, the two sheets and the labels (MainSheets.cpp) ---
    std::unique_ptr<CPrintStatistik> StatistikReport;
    std::unique_ptr<CPrintPostenblatt> PostenblattReport;
    std::unique_ptr<CPrintPatrouillenblatt> PatrouillenblattReport;
    std::unique_ptr<CPrintEtiketten> EtikettenReport;
    // The label report takes the label settings and the preview is drawn
    // anew; a setting that is no number raises the conversion error and
    // the layout stays.
    void ApplyEtikettenOptions();
    void txtOfsXChange();
    void chkEtikettenRahmenClick();
    // The post sheet takes memoZusatzinfo's text as its notes. The post
    // sheet page's show handler calls it before the page commands are
    // set, which count the sheet's pages with the notes in place.
    void SetPostenblattNote();

    // --- Settings file ---
    const std::string& SettingsFile() const { return settingsFile_; }
    void ReadSettings();
    void WriteSettings();
    // Puts the window's top-left corner there and makes it as large as
    // its pages need to show the lists' rows whole, 800 x 600 at least.
    // Where the screen's available area has no room for that to the right
    // or below, the window grows to the left or up as far as the area
    // reaches.
    void PlaceAt(QPoint topLeft);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void CreateActions();
    void CreateToolBar();
    void CreatePages();
    void CreateMainPage();
    void CreateStarterPage();
    void CreateEingabePage();
    void CreateReportPages();
    void CreateOptionsPage();
    void CreateStatusPanel();
    void CreateDialogs();
    void CreateSheetReports();
    // The frames let go of their reports before the event's lists go.
    void DetachSheetReports();
    void ConnectHandlers();
    void ConnectListHandlers();
    void ConnectPostenHandlers();
    void ConnectStarterHandlers();
    void ConnectReportHandlers();
    void CreateReports();
    void DestroyReports();
    void ConnectEingabeHandlers();
    // --- E-mail of the start list or the ranking list (MainMail.cpp) ---
    void ConnectMailHandler();
    void actSendEmailExecute();
    void SelectPosten(const PostenData* post);
    // The post editor follows the post list's selection where the post it
    // showed is gone; with nothing selected it is as at start.
    void ShowSelectedPosten();
    // The post editor's starting values, shown at start too.
    void ClearPostenEditor();
    // How an editor is filled from its record: every field, as when the
    // user chose the record or stored it; or only the fields the user has
    // not typed into, as when another command changed the record.
    enum class EditorFill { All, Untyped };
    // After another command changed the event, the entry page's editors
    // keep their result and what was typed into them while that result is
    // still there and read the same way; otherwise they follow the
    // selections of the page's two lists.
    void RefreshEingabe();
    // Fills the value editors from result, which the post and the patrol
    // hold.
    void FillEingabe(PostenData& post, const StarterData& patrol, const ValueData& result,
                     EditorFill fill);
    // The patrol editor keeps its record after another command changed
    // the patrols: the patrol it shows gets its fresh values where nothing
    // was typed, a new entry stays as it is. When its patrol is gone it
    // follows the patrol list's selection.
    void RefreshStarterEditor();
    void FillStarterEditor(const StarterData& patrol, EditorFill fill = EditorFill::All);
    // Empties the patrol editor: nothing selected, or a new event.
    void ClearStarterEditor();
    void ShowPage(int index);
    void SetCaptionFileName();
    // The event's file from now on; an auto-save file of the previous one
    // is no longer written.
    void SetFileName(const QString& fileName);
    // "Speichern unter": true when the event was saved under the chosen
    // name, false when the dialog was cancelled or the save failed.
    bool SaveUnderNewName();
    // The name the dialog of "Speichern unter" offers: the event's own
    // file; for an unnamed event its title as a name, in eventFolder_.
    QString OfferedFileName() const;
    void AutoSaveUnnamed();

    class SaveWindow;

    std::string settingsFile_;
    // The open event's lists, and its other contents while a save takes
    // them from the controls.
    std::unique_ptr<EventData> event_;
    bool saving_ = false;
    StarterRows starterRows_;
    // The order the patrol lists are filled in: start time, or start
    // number while the results entry is shown.
    int32_t starterOrder_ = StarterData::kByStartTime;
    int32_t shownStarterId_ = 0;
    // What the user typed into each editor since it last showed its record.
    TypedFields* postenTyped_ = nullptr;
    // The post the post editor was filled from (null: its starting values).
    const PostenData* shownPosten_ = nullptr;
    TypedFields* starterTyped_ = nullptr;
    TypedFields* eingabeTyped_ = nullptr;
    // The result the entry page's editors show, as its post and its
    // patrol's Id (no post: the editors are hidden), and how the post read
    // its values then. Enter stores into that result.
    struct ShownEntry {
        PostenData* Post = nullptr;
        int32_t PatrolId = 0;
        uint8_t Bewertung = 0;
    };
    ShownEntry shownEntry_;
    // The post the entry page's post list has selected: the list is filled
    // anew after every change of the posts and selects it again.
    const PostenData* eingabePost_ = nullptr;
    QString autoSaveFile_;
    // The folder of the last file the user opened or saved an event in.
    QString eventFolder_;
    // Whether the user was told where the auto-save keeps the event.
    bool autoSaveToldUser_ = false;
};

extern TMainForm* MainForm;
