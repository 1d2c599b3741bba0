/*
 * Installs one application-wide event filter, a TSawfishManager made on first install, that gives
 * suitable top-level windows a TSawfishCaption when they are polished or shown. The manager keeps
 * one pointer node per captioned window in winList_, keyed by the window's address. A caption's
 * destroyed signal drops its node, while RemoveWindow and the destructor end captions themselves
 * after cutting that signal. The install flag, the manager and the pre-routine flag are file
 * statics shared by InstallSawfishHook, RemoveSawfishHook and the pre-routine, so a hook installed
 * before the application object exists attaches its filter once that object is made.
 */
#include "Sawfishapphook.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <string>

#include "Sawfishcaption.h"

namespace {

// Set and cleared by the install and remove calls; attachToApplication checks it, so a hook
// removed before the application object exists does not attach.
bool hookInstalled = false;
bool attachRoutineAdded = false;
TSawfishManager* manager = nullptr;

// Runs when the application object is made.
void attachToApplication() {
    if (hookInstalled && manager)
        QCoreApplication::instance()->installEventFilter(manager);
}

bool isSuitable(const QWidget* window) {
    if (!window->isWindow())
        return false;
    const Qt::WindowFlags flags = window->windowFlags();
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
    case Qt::SubWindow:
    case Qt::ForeignWindow:
        return false;
    default:
        break;
    }
    if (flags.testFlag(Qt::FramelessWindowHint) || flags.testFlag(Qt::BypassWindowManagerHint))
        return false;
    // A window that asks for its own decoration without a title has no
    // title bar to replace.
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowTitleHint);
}

} // namespace

TSawfishManager::TSawfishManager() {
    // Registers the probe event type as soon as a manager exists; the function-static keeps that
    // number for every later call.
    TSawfishCaption::InstalledEventType();
}

TSawfishManager::~TSawfishManager() {
    for (int i = 1; i <= winList_.ChildCount(); ++i)
        EndCaption(winList_.Item(i));
}

void TSawfishManager::EndCaption(DataStore* node) {
    if (node->Type() != dsPointer)
        return;
    if (auto* caption = static_cast<TSawfishCaption*>(node->PointerCell())) {
        // Disconnected first, so deleting the caption does not run Forget, which would delete the
        // node the caller still holds.
        disconnect(caption, nullptr, this, nullptr);
        delete caption;
    }
    node->PointerCell() = nullptr;
    node->Notify(ncChanged);
}

AnsiString TSawfishManager::KeyOf(const QWidget* window) {
    // The whole address: two windows never share a name.
    return std::to_string(reinterpret_cast<quintptr>(window));
}

bool TSawfishManager::AddWindow(QWidget* window) {
    if (!window)
        return false;
    const AnsiString key = KeyOf(window);
    if (winList_.Get(key) || !isSuitable(window))
        return false;
    // A caption, whether this manager's or one a form made for itself, accepts this event in its
    // filter; an accepted, handled probe means the window already has one.
    QEvent probe(TSawfishCaption::InstalledEventType());
    probe.ignore();
    if (QCoreApplication::sendEvent(window, &probe) && probe.isAccepted())
        return false;
    // An untitled window is left for now; its next Polish or Show event tries again.
    if (window->windowTitle().isEmpty())
        return false;
    TSawfishCaption* caption = TSawfishCaption::Attach(window);
    DataStore* node = winList_.Use(key, dsPointer);
    if (node->Type() == dsPointer) {
        node->PointerCell() = caption;
        node->Notify(ncChanged);
    }
    connect(caption, &QObject::destroyed, this, [this, key] { Forget(key); });
    return true;
}

bool TSawfishManager::RemoveWindow(QWidget* window) {
    DataStore* node = winList_.Get(KeyOf(window));
    if (!node)
        return false;
    EndCaption(node);
    delete node;
    return true;
}

void TSawfishManager::Forget(const AnsiString& key) {
    DataStore* node = winList_.Get(key);
    if (!node)
        return;
    if (node->Type() == dsPointer) {
        node->PointerCell() = nullptr;
        node->Notify(ncChanged);
    }
    delete node;
}

bool TSawfishManager::eventFilter(QObject* watched, QEvent* event) {
    // Before the window is shown: new flags on a shown window would
    // re-create it.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            AddWindow(static_cast<QWidget*>(watched));
    }
    return false;
}

bool InstallSawfishHook() {
    if (hookInstalled)
        return false;
    QCoreApplication* app = QCoreApplication::instance();
    // Events are filtered only on the thread the application lives in.
    if (app && app->thread() != QThread::currentThread())
        return false;
    // Kept across RemoveSawfishHook(false), so a later install reuses it and its list.
    if (!manager)
        manager = new TSawfishManager;
    hookInstalled = true;
    if (app) {
        app->installEventFilter(manager);
    } else if (!attachRoutineAdded) {
        // Called for every application object made from now on.
        qAddPreRoutine(attachToApplication);
        attachRoutineAdded = true;
    }
    return true;
}

bool RemoveSawfishHook(bool deleteManager) {
    if (!hookInstalled)
        return false;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(manager);
    hookInstalled = false;
    if (deleteManager) {
        delete manager;
        manager = nullptr;
    }
    return true;
}

TSawfishManager* SawfishManager() {
    return manager;
}
