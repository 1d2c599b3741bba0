// The report pages: making the reports and giving each its preview, what
// showing a report page prepares (filter, order, evaluation, category
// names, sponsor picture), and the print, paging and export commands,
// which follow the page shown.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "Btchkbox.h"
#include "Dialogs.h"
#include "Evaluation.h"
#include "ExportedFiles.h"
#include "Main.h"
#include "PaintBox.h"
#include "Printdialog.h"
#include "Printrangliste.h"
#include "Printstartliste.h"
#include "QtAnsi.h"
#include "RadioGroup.h"
#include "ShellOpen.h"
#include "Startlistframe.h"

namespace {

StringList comboItems(const QComboBox* combo) {
    StringList names;
    for (int i = 0; i < combo->count(); ++i)
        names.Add(FromQString(combo->itemText(i)));
    return names;
}

} // namespace

void TMainForm::CreateReports() {
    Startliste = std::make_unique<CPrintStartliste>(Starter);
    PrintFrameStartliste->SetReport(Startliste.get());
    Rangliste = std::make_unique<CPrintRangliste>(Starter, Posten);
    PrintFrameRangliste->SetReport(Rangliste.get());
    // Exports open in the browser or spreadsheet through the desktop.
    SetExportedFileOpener(
        [](const std::string& systemPath) { ShellOpenFile(SystemPathToQString(systemPath)); });
}

void TMainForm::DestroyReports() {
    // The previews must not paint a report that is gone.
    for (TPrintFrame* frame : {PrintFrameStartliste, PrintFrameRangliste})
        frame->SetReport(nullptr);
    if (PrintForm)
        PrintForm->ActiveFrame = nullptr;
    Startliste.reset();
    Rangliste.reset();
}

void TMainForm::ConnectReportHandlers() {
    connect(actPrint, &QAction::triggered, this, Guard([this] { actPrintExecute(); }));
    connect(actPreviousPage, &QAction::triggered, this,
            Guard([this] { actPreviousPageExecute(); }));
    connect(actNextPage, &QAction::triggered, this, Guard([this] { actNextPageExecute(); }));
    connect(actExportHTML, &QAction::triggered, this, Guard([this] { actExportHTMLExecute(); }));
    connect(actExportExcel, &QAction::triggered, this, Guard([this] { actExportExcelExecute(); }));
    connect(actExportPDF, &QAction::triggered, this, Guard([this] { actExportPDFExecute(); }));
    // Programmatic changes (the settings file) pass the options on too.
    for (QCheckBox* box : {chkDetails, chkIncludeClass})
        connect(box, &QCheckBox::toggled, this, Guard([this] { chkDetailsClick(); }));
    connect(cboKategorie2, QOverload<int>::of(&QComboBox::activated), this,
            Guard([this] { cboKategorie2Change(); }));
}

void TMainForm::Evaluate() {
    const AnsiString warning = ::Evaluate(rdoMethode->ItemIndex(), *Posten, *Starter);
    if (!warning.empty())
        ShowMessage(ToQString(warning));
}

void TMainForm::tabStartlisteShow() {
    Startliste->SetCategoryNames(comboItems(cboKategorie2));
    Starter->Sort(StarterData::kByStartTime);
    Startliste->SetSponsorImage(SponsorFileName(chkSponsorStart->Checked()));
    UpdatePageActions(PrintFrameStartliste);
    actSendEmail->setEnabled(true);
    PrintFrameStartliste->RefreshFromTop();
}

void TMainForm::tabAuswertungShow() {
    CategoryFilter = std::max(cboKategorie2->currentIndex(), 0);
    Rangliste->SetCategoryNames(comboItems(cboKategorie2));
    Rangliste->SetSubTitle(CategoryFilter != 0
                               ? "Kategorie " + FromQString(cboKategorie2->currentText())
                               : AnsiString());
    Rangliste->SetSponsorImage(SponsorFileName(chkSponsorRang->Checked()));
    Evaluate();
    UpdatePageActions(PrintFrameRangliste);
    actSendEmail->setEnabled(true);
    PrintFrameRangliste->RefreshFromTop();
}

void TMainForm::tabStatistikShow() {
    CategoryFilter = 0;
    Evaluate();
    UpdatePageActions(PrintFrameStatistik);
    PrintFrameStatistik->RefreshFromTop();
}

void TMainForm::tabPostenblattShow() {
    CategoryFilter = 0;
    Starter->Sort(StarterData::kByStartTime);
    // The notes first: they decide how many pages the page commands count.
    SetPostenblattNote();
    UpdatePageActions(PrintFramePostenblatt);
    PrintFramePostenblatt->RefreshFromTop();
}

void TMainForm::tabPatrouillenblattShow() {
    CategoryFilter = 0;
    Starter->Sort(StarterData::kByStartTime);
    UpdatePageActions(PrintFramePatrouillenblatt);
    PrintFramePatrouillenblatt->RefreshFromTop();
}

void TMainForm::tabEtikettenShow() {
    CategoryFilter = 0;
    Starter->Sort(StarterData::kByStartTime);
    UpdatePageActions(PrintFrameEtiketten);
    PrintFrameEtiketten->RefreshFromTop();
}

void TMainForm::UpdatePageActions(TPrintFrame* frame) {
    actSendEmail->setEnabled(false);
    actDelete->setEnabled(false);
    // A preview without its report yet offers nothing.
    if (frame && !frame->Report())
        frame = nullptr;
    if (PrintForm)
        PrintForm->ActiveFrame = frame;
    if (!frame) {
        for (QAction* action : {actPrint, actNextPage, actPreviousPage, actExportExcel,
                                actExportHTML, actExportPDF, actSendEmail})
            action->setEnabled(false);
        return;
    }
    actPrint->setEnabled(true);
    int page = frame->Page();
    const int count = frame->GetPageCount();
    if (page < 1 && count > 0)
        frame->NextPage();
    // The data may have shrunk since the page was shown (a smaller category
    // chosen): the last page there is takes its place.
    if (page > count && count > 0) {
        frame->ShowPage(count);
        page = count;
    }
    actNextPage->setEnabled(page < count);
    actPreviousPage->setEnabled(page > 1);
    CPrintBase* report = frame->Report();
    actExportExcel->setEnabled(report->CanExportExcel());
    actExportHTML->setEnabled(report->CanExportHtml());
    actExportPDF->setEnabled(report->CanExportPdf());
}

void TMainForm::RefreshPreview(TPrintFrame* frame) {
    frame->Refresh();
    if (!PrintForm || PrintForm->ActiveFrame != frame)
        return;
    // More or fewer pages now: the page commands page through them.
    const int page = frame->Page();
    const int count = frame->GetPageCount();
    actNextPage->setEnabled(page < count);
    actPreviousPage->setEnabled(page > 1);
}

void TMainForm::actPrintExecute() {
    if (PrintForm && PrintForm->ActiveFrame)
        PrintForm->ShowModal();
}

void TMainForm::actPreviousPageExecute() {
    TPrintFrame* frame = PrintForm ? PrintForm->ActiveFrame : nullptr;
    if (!frame)
        return;
    frame->PrevPage();
    UpdatePageActions(frame);
}

void TMainForm::actNextPageExecute() {
    TPrintFrame* frame = PrintForm ? PrintForm->ActiveFrame : nullptr;
    if (!frame)
        return;
    frame->NextPage();
    UpdatePageActions(frame);
}

CPrintBase* TMainForm::ActiveReport() const {
    return PrintForm && PrintForm->ActiveFrame ? PrintForm->ActiveFrame->Report() : nullptr;
}

void TMainForm::actExportHTMLExecute() {
    CPrintBase* report = ActiveReport();
    if (!report || !SaveHTMLDialog->Execute())
        return;
    if (const std::optional<AnsiString> name = AcceptedFileName(SaveHTMLDialog->FileName))
        report->ExportHtml(*name, true);
}

void TMainForm::actExportExcelExecute() {
    CPrintBase* report = ActiveReport();
    if (!report || !SaveExcelDialog->Execute())
        return;
    const std::optional<AnsiString> name = AcceptedFileName(SaveExcelDialog->FileName);
    if (!name)
        return;
    const int mode = rdoExcelExportMode->ItemIndex();
    report->ExportExcel(*name, mode < 0 ? 0 : mode + 1);
    if (chkShowExcel->Checked())
        OpenExportedFile(*name);
}

void TMainForm::actExportPDFExecute() {
    CPrintBase* report = ActiveReport();
    if (!report || !SavePDFDialog->Execute())
        return;
    if (const std::optional<AnsiString> name = AcceptedFileName(SavePDFDialog->FileName))
        report->ExportPdf(*name, true);
}

AnsiString TMainForm::SponsorFileName(bool shown) const {
    if (!shown || txtSponsorFile->text().isEmpty())
        return AnsiString();
    // A typed name the event cannot keep is told each time the list is
    // shown without its picture.
    return AcceptedFileName(txtSponsorFile->text()).value_or(AnsiString());
}

void TMainForm::txtTitelChange() {
    const AnsiString title = FromQString(txtTitel->text());
    Startliste->SetTitle(title);
    Rangliste->SetTitle(title);
    for (TPrintFrame* frame : {PrintFrameStartliste, PrintFrameRangliste})
        frame->Refresh();
    // The title is part of the event: changing it alone must not let the
    // event go unsaved.
    SetModified(true);
}

void TMainForm::chkDetailsClick() {
    Rangliste->SetOptions(chkDetails->isChecked(), chkIncludeClass->isChecked());
    RefreshPreview(PrintFrameRangliste);
}

void TMainForm::cboKategorie2Change() {
    // Shows the page anew: the preview starts at the top of the shorter or
    // longer list.
    tabAuswertungShow();
}
