// The two looks of the main window: "Neues Design" with soft gradients
// behind the pages, the tool bar and the tabs and chrome buttons, and the
// classic look in the system's button face colour.

#include <QCheckBox>
#include <QGroupBox>

#include "Btchkbox.h"
#include "DialogLook.h"
#include "Lbbutton.h"
#include "ListBox.h"
#include "Main.h"
#include "PageControl.h"
#include "PaintBox.h"
#include "Panel.h"
#include "Printdialog.h"
#include "QtAnsi.h"
#include "QtCanvas.h"
#include "RadioGroup.h"
#include "Shading.h"
#include "Startzeitunit.h"
#include "ToolBar.h"
#include "Updateunit.h"
#include "ValueListEditor.h"
#include "WidgetColor.h"

namespace {

constexpr TColor kNewPanelColor = RgbColor(235, 235, 235);
constexpr TColor kActiveTabColor = RgbColor(255, 235, 215);

TColor BlendedColor(const QWidget* control, const QWidget* background) {
    return GradientColor(kGradientBase, PositionOn(control->y(), 5, background->height()), 0.7,
                         false);
}

} // namespace

void TMainForm::chkNewLookClick(QObject*) {
    const bool isNew = chkNewLook->Checked();
    ToolBar1->SetFlat(isNew);
    Pages->SetOwnerDraw(isNew);

    const TColor panelColor = isNew ? kNewPanelColor : clBtnFace;
    for (QWidget* control : std::initializer_list<QWidget*>{GroupBox1, rdoBewertung, rdoMethode})
        SetWidgetColor(control, isNew ? BlendedColor(control, PaintBox1) : clBtnFace);
    KatList->SetFixedColor(isNew ? BlendedColor(KatList, PaintBox4) : clBtnFace);
    Pages->SetFlatButtons(isNew);
    SetWidgetColor(this, panelColor);

    for (QWidget* control : findChildren<QWidget*>()) {
        if (auto* panel = qobject_cast<TPanel*>(control)) {
            SetWidgetColor(panel, panelColor);
            if (panel->Caption().isEmpty())
                panel->SetCaption(panel->toolTip());
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            QWidget* parent = box->parentWidget();
            SetWidgetColor(box, isNew && parent ? BlendedColor(box, parent) : clBtnFace);
        } else if (auto* button = qobject_cast<TLbButton*>(control)) {
            ApplyButtonLook(button, isNew);
        }
    }
    // These stand on plain panels, not on a gradient.
    for (QCheckBox* box : {chkDetails, chkIncludeClass, chkEtikettenRahmen})
        SetWidgetColor(box, panelColor);

    // The dialogs take the look at their next showing. They do not exist
    // yet while the main window is being made.
    if (StartZeitForm)
        StartZeitForm->NewLook = isNew;
    if (PrintForm)
        PrintForm->NewLook = isNew;
    if (frmUpdateCheck)
        frmUpdateCheck->NewLook = isNew;

    ToolBar1->update();
    update();
    // The rows are painted in the look too.
    for (TListBox* list : {lstPosten, lstStarter, lstEingabePatrouille})
        list->viewport()->update();
}

void TMainForm::PaintBox1Paint(QObject* sender) {
    auto* box = static_cast<TPaintBox*>(sender);
    QtCanvas* canvas = box->Canvas();
    if (!canvas)
        return;
    PaintGradientBackground(*canvas, box->width(), box->height(), chkNewLook->Checked());
}

void TMainForm::ToolBar1CustomDraw(TToolBar*, QtCanvas& canvas, const TRect& rect) {
    if (chkNewLook->Checked()) {
        canvas.Brush.SetColor(kGradientBase);
        // Stronger than the other backgrounds, so the bar stands out.
        PaintGradientLines(canvas, rect, kGradientBase, 1.0);
    } else {
        canvas.Brush.SetColor(clBtnFace);
        canvas.FillRect(rect);
    }
}

void TMainForm::PagesDrawTab(TPageControl* control, QtCanvas& canvas, int index, const TRect& rect,
                             bool active) {
    TColor color = active ? kActiveTabColor : kGradientBase;
    canvas.Brush.SetColor(color);
    PaintGradientLines(canvas, rect, color, 0.7);
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clWindowText;
    // The caption at (left + 4, top + 3), clipped to the tab.
    TRect text = Rect(rect.Left + 4, rect.Top + 3, rect.Right, rect.Bottom);
    canvas.DrawText(FromQString(control->PageCaption(index)), text, DT_SINGLELINE | DT_NOPREFIX);
    canvas.Brush.SetColor(clBtnFace);
}
