// The statistics, the post sheet, the patrol sheet and the address labels
// in the main window: each attached to its preview frame, the event title
// handed to the statistics, the label settings driving the label report
// keystroke by keystroke, and the note text of the post sheet.

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "Convert.h"
#include "MaskEdit.h"
#include "PaintBox.h"
#include "Printetiketten.h"
#include "Printpatrouillenblatt.h"
#include "Printpostenblatt.h"
#include "Printstatistik.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "Startlistframe.h"
#include "Utils.h"

#include "Main.h"

namespace {

// The large picture of deciding posts (200 x 200), drawn by
// tools/make_marker_picture.py; the window has made its resources known.
TBitmap decidingPostPicture() {
    const QImage image(QStringLiteral(":/bigimages/DECIDINGPOST.png"));
    if (image.isNull())
        throw Exception("Bitmap resource DECIDINGPOST is missing");
    return FromQImage(image);
}

double labelNumber(const TMaskEdit* edit) {
    return StrToFloat(RemoveThousandsMark(edit->Text()));
}

} // namespace

void TMainForm::CreateSheetReports() {
    PostenblattReport = std::make_unique<CPrintPostenblatt>(Starter, Posten);
    PrintFramePostenblatt->SetReport(PostenblattReport.get());
    PostenblattReport->SetMarkerImage(decidingPostPicture());
    PatrouillenblattReport = std::make_unique<CPrintPatrouillenblatt>(Starter, Posten);
    PrintFramePatrouillenblatt->SetReport(PatrouillenblattReport.get());
    EtikettenReport = std::make_unique<CPrintEtiketten>(Starter);
    PrintFrameEtiketten->SetReport(EtikettenReport.get());
    StatistikReport = std::make_unique<CPrintStatistik>(Posten);
    PrintFrameStatistik->SetReport(StatistikReport.get());

    connect(txtTitel, &QLineEdit::textChanged, this, Guard([this] {
                StatistikReport->SetTitle(FromQString(txtTitel->text()));
                PrintFrameStatistik->Refresh();
            }));
    // Typed, pasted or read from the settings file: every change of a
    // label setting reaches the preview at once.
    for (TMaskEdit* edit : {txtOfsX, txtOfsY, txtEtikettX, txtEtikettY, txtErstesEtikett})
        connect(edit, &QLineEdit::textChanged, this, Guard([this] { txtOfsXChange(); }));
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             rdoErsterReiter, rdoBeideReiter, chkEtikettenRahmen})
        connect(button, &QAbstractButton::toggled, this,
                Guard([this] { chkEtikettenRahmenClick(); }));
}

void TMainForm::DetachSheetReports() {
    for (TPrintFrame* frame : {PrintFrameStatistik, PrintFramePostenblatt,
                               PrintFramePatrouillenblatt, PrintFrameEtiketten})
        frame->SetReport(nullptr);
}

void TMainForm::txtOfsXChange() {
    ApplyEtikettenOptions();
}

void TMainForm::chkEtikettenRahmenClick() {
    ApplyEtikettenOptions();
}

void TMainForm::ApplyEtikettenOptions() {
    const double offsetX = labelNumber(txtOfsX);
    const double offsetY = labelNumber(txtOfsY);
    const double sizeX = labelNumber(txtEtikettX);
    const double sizeY = labelNumber(txtEtikettY);
    const bool bothRiders = rdoBeideReiter->isChecked();
    const int firstLabel = StrToInt(RemoveThousandsMark(txtErstesEtikett->Text()));
    EtikettenReport->SetLayout(offsetX, offsetY, sizeX, sizeY, bothRiders, firstLabel,
                               chkEtikettenRahmen->isChecked());
    RefreshPreview(PrintFrameEtiketten);
}

void TMainForm::SetPostenblattNote() {
    PostenblattReport->SetNote(FromQString(memoZusatzinfo->toPlainText()));
}
