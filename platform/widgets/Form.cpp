#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "Dialogs.h"
#include "Exceptions.h"
#include "QtAnsi.h"

namespace {

QPointer<Form> mainWindow;
// The forms running ShowModal, the innermost last.
std::vector<QPointer<Form>> modalForms;

template <typename Offer> bool OfferToControls(QObject* parent, const Offer& offer) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (auto* control = dynamic_cast<DialogKeyControl*>(widget); control && offer(*control))
            return true;
        if (OfferToControls(widget, offer))
            return true;
    }
    return false;
}

// The character a key event types, as Windows-1252; 0 when none.
char TypedChar(const QKeyEvent* event) {
    AnsiString typed = FromQString(event->text());
    int key = event->key();
    if ((typed.empty() || (event->modifiers() & Qt::AltModifier)) && key >= Qt::Key_A &&
        key <= Qt::Key_Z)
        typed = AnsiString(1, static_cast<char>('a' + (key - Qt::Key_A)));
    if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32)
        return 0;
    return typed[0];
}

} // namespace

QString HandlerErrorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return ToQString(e.Message());
    } catch (const std::exception& e) {
        return ToQString(e.what());
    } catch (...) {
        return QString();
    }
}

void ShowHandlerError(std::exception_ptr error) {
    try {
        MessageBox(HandlerErrorMessage(error), kApplicationTitle, MsgButtons::Ok, MsgIcon::Error);
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on.
    }
}

Form::Form(QWidget* parent) : QWidget(parent) {
    // Alt accelerators must reach the form before an edit takes them as
    // text.
    qApp->installEventFilter(this);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || watched == this)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::AltModifier) || (key->modifiers() & Qt::ControlModifier))
        return false;
    char typed = TypedChar(key);
    return typed != 0 && DialogChar(typed);
}

bool Form::event(QEvent* event) {
    try {
        return QWidget::event(event);
    } catch (...) {
        ShowHandlerError(std::current_exception());
        // A close whose handler failed does not happen: whatever the handler
        // was to keep safe is still there.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }
}

void Form::SetCaptionSkinMargins(const QMargins& margins) {
    const QMargins old = contentsMargins();
    if (margins == old)
        return;
    if (!layout()) {
        // A form whose controls stand at fixed places: they are placed in
        // the client area, so they move with it, and a fixed size grows by
        // the room the skin takes, as a window's frame adds to its client
        // area. Moved first: a control that fills the client area follows
        // the new margins afterwards.
        const QPoint shift(margins.left() - old.left(), margins.top() - old.top());
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow())
                child->move(child->pos() + shift);
        if (minimumSize() == maximumSize())
            setFixedSize(size() +
                         QSize(margins.left() + margins.right() - old.left() - old.right(),
                               margins.top() + margins.bottom() - old.top() - old.bottom()));
    }
    setContentsMargins(margins);
}

Form::~Form() {
    if (loop_)
        loop_->exit();
}

void Form::SetModalResult(TModalResult result) {
    modalResult_ = result;
    if (result != mrNone && loop_)
        loop_->exit();
}

Form* Form::MainWindow() {
    return mainWindow;
}

void Form::SetMainWindow(Form* form) {
    mainWindow = form;
}

QWidget* Form::DialogOwner() {
    for (auto it = modalForms.rbegin(); it != modalForms.rend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    if (mainWindow && mainWindow->isVisible())
        return mainWindow;
    return QApplication::activeWindow();
}

void Form::PlaceOver(QWidget* owner) {
    if (owner == this)
        owner = nullptr;
    // A dialog to the window manager, not a second main window.
    if (isHidden() && windowType() == Qt::Window)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    // The size the first showing would give it, so it is centred by that.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    create();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
    if (!owner)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(owner->window()->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        // Whole on the owner's screen, its caption first.
        const QRect room = screen->availableGeometry();
        frame.moveLeft(
            std::max(std::min(frame.left(), room.right() + 1 - frame.width()), room.left()));
        frame.moveTop(
            std::max(std::min(frame.top(), room.bottom() + 1 - frame.height()), room.top()));
    }
    move(frame.topLeft());
}

TModalResult Form::ShowModal() {
    modalResult_ = mrNone;
    PlaceOver(DialogOwner());
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    QPointer<Form> alive(this);
    modalForms.push_back(alive);
    loop.exec(QEventLoop::DialogExec);
    modalForms.erase(std::remove(modalForms.begin(), modalForms.end(), alive), modalForms.end());
    if (!alive)
        return mrCancel;
    loop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(nullptr);
    return modalResult_;
}

Form* Form::FindParentForm(const QWidget* widget) {
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* form = qobject_cast<Form*>(w))
            return form;
    return nullptr;
}

bool Form::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
    return OfferToControls(this, [&](DialogKeyControl& c) { return c.DialogKey(key, modifiers); });
}

bool Form::DialogChar(char typed) {
    return OfferToControls(this, [&](DialogKeyControl& c) { return c.DialogChar(typed); });
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Only keys the focused control did not take arrive here.
    int key = event->key();
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (key == Qt::Key_Return || key == Qt::Key_Escape) {
        if (DialogKey(key, event->modifiers())) {
            event->accept();
            return;
        }
    } else if (!(event->modifiers() & Qt::ControlModifier)) {
        char typed = TypedChar(event);
        if (typed != 0 && DialogChar(typed)) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event) {
    if (loop_ && modalResult_ == mrNone) {
        modalResult_ = mrCancel;
        loop_->exit();
    }
    QWidget::closeEvent(event);
}
