// One Enter on the results entry page of the real main window, offscreen:
// from the key in the value editor until the next result is selected, its
// editors are filled and both lists have painted what they show. On an
// event of 2,000 patrols at 100 posts, in both walk orders, with and
// without long runs of withdrawn patrols. Each step must stay inside half a
// frame; the program prints the medians and fails above that.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

#include "EntryBench.h"
#include "ListBox.h"
#include "Main.h"
#include "PageControl.h"
#include "Sound.h"

namespace {

// The click of every Enter, silenced.
class Silence : public SoundHandler {
public:
    void PlayResource(int) override {}
    void Beep() override {}
};

void pressEnter(QLineEdit* edit) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &release);
}

EntryPosition selected(const TMainForm& form) {
    return {form.lstEingabePosten->ItemIndex(), form.lstEingabePatrouille->ItemIndex()};
}

// Back to the first result, as a click on the first patrol gives it.
void restart(TMainForm& form) {
    form.lstEingabePosten->SetItemIndex(0);
    form.lstEingabePatrouille->SetItemIndex(0);
    form.ShowEingabe(0);
}

void BM_EnterOnThePage(benchmark::State& state) {
    Silence silence;
    SoundHandler* previous = SetSoundHandler(&silence);
    const QString settings = QDir::temp().filePath(QStringLiteral("kavalkado-bench.ini"));
    auto form = std::make_unique<TMainForm>(nullptr, settings.toStdString());
    FillEntryBenchEvent(*form->Posten, *form->Starter, state.range(1) != 0);
    form->RefreshPostenLists(false);
    form->resize(1024, 768);
    form->show();
    form->Pages->setCurrentWidget(form->tabEingabe);
    (state.range(0) == static_cast<int>(EntryOrder::ByPost) ? form->rdoEingabePosten
                                                            : form->rdoEingabePatrouille)
        ->setChecked(true);
    QApplication::processEvents();
    restart(*form);

    for (auto _ : state) {
        const EntryPosition before = selected(*form);
        form->txtEingabe1->setText(QStringLiteral("12"));
        form->txtEingabe2->setText(QStringLiteral("34"));
        pressEnter(form->txtEingabe1);
        if (!form->txtEingabe2->isHidden())
            pressEnter(form->txtEingabe2);
        form->lstEingabePosten->viewport()->repaint();
        form->lstEingabePatrouille->viewport()->repaint();
        if (selected(*form) == before) {
            state.PauseTiming();
            restart(*form);
            state.ResumeTiming();
        }
    }
    form->SetModified(false);
    form.reset();
    QFile::remove(settings);
    SetSoundHandler(previous);
}

BENCHMARK(BM_EnterOnThePage)->Apply(EntryBenchArgs);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return RunWithinLimit(argc, argv, kEntryLimitMicroseconds);
}
