// A small program for the caption test under a real window manager: one
// titled window, and a message box on F2. It reports on stdout what the
// test script cannot see from outside.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>

#include "Dialogs.h"
#include "Sawfishapphook.h"
#include "Sawfishcaption.h"

namespace {

// Flushes after every line, because stdout going into a pipe is block-buffered and the script must
// read each report as soon as it is written.
void report(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// This is queued before MessageBox starts its modal loop, so on the first call the box usually
// does not exist yet. It re-arms itself every 100 ms until the active modal widget is a visible
// QMessageBox with a native window.
void reportBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->windowHandle() || !box->isVisible()) {
        QTimer::singleShot(100, reportBox);
        return;
    }
    // The margins come from the native window, so they show the decoration the window manager drew
    // around the box.
    const QMargins frame = box->windowHandle()->frameMargins();
    report(QStringLiteral("box frameless=%1 captions=%2 frame=%3,%4,%5,%6")
               .arg(box->windowFlags().testFlag(Qt::FramelessWindowHint))
               .arg(box->findChildren<TSawfishCaption*>().size())
               .arg(frame.left())
               .arg(frame.top())
               .arg(frame.right())
               .arg(frame.bottom()));
    // Accelerator ampersands are removed before comparing, so "&Ja" matches too. The centre is
    // given in global coordinates so it can be clicked from outside.
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove(QLatin1Char('&')) == QLatin1String("Ja")) {
            QPoint centre = b->mapToGlobal(b->rect().center());
            report(QStringLiteral("yes %1 %2").arg(centre.x()).arg(centre.y()));
        }
}

} // namespace

int main(int argc, char** argv) {
    // As the program does: before the application object exists.
    if (!InstallSawfishHook())
        return 2;
    int result = 0;
    {
        // The inner scope destroys the application and its window before RemoveSawfishHook runs.
        QApplication app(argc, argv);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Kaptionstest"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("F2 fragt")));
        auto* ask = new QShortcut(QKeySequence(Qt::Key_F2), &window);
        // The zero-delay timer is queued before MessageBox blocks, so reportBox runs from inside
        // the message box's own event loop.
        QObject::connect(ask, &QShortcut::activated, [] {
            QTimer::singleShot(0, reportBox);
            TModalResult answer =
                MessageBox(QStringLiteral("Weiter?"), QStringLiteral("Frage"), MsgButtons::YesNo);
            // The modal result is printed as its integer value.
            report(QStringLiteral("answer %1").arg(answer));
        });
        window.resize(400, 300);
        window.move(100, 100);
        window.show();
        report(QStringLiteral("shown"));
        // The value exec returns becomes the process exit code once the hook has been removed.
        result = QApplication::exec();
        report(QStringLiteral("closed"));
    }
    RemoveSawfishHook(true);
    return result;
}
