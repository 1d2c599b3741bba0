#pragma once
// A group box of radio buttons chosen by item index, and radio buttons
// that can be unchecked by the program.

#include <QGroupBox>
#include <QStringList>
#include <vector>

#include "Form.h"

class QRadioButton;
class QButtonGroup;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(const QString& caption = QString(), QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

    // -1 when no item is chosen.
    int ItemIndex() const { return itemIndex_; }
    // A value below -1 chooses none, one past the last item the last one.
    void SetItemIndex(int index);
    // Items side by side: the buttons are laid out in this many columns.
    void SetColumns(int columns);

    // Runs whenever the chosen item changes, by a click or by the program.
    TNotifyEvent OnClick;

private:
    void Choose(int index);
    void Relayout();

    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

// Checks or unchecks a radio button as the program's code expects: an
// unchecked button leaves its neighbours alone, so all can end up
// unchecked.
void SetRadioChecked(QRadioButton* button, bool checked);
