#pragma once
// The base of the program's windows. A form routes the keys its focused
// control leaves alone: Enter and Escape go to the controls as dialog keys
// (the default and the cancel button take them), other characters as
// possible accelerators of a caption. A form shown with ShowModal runs
// until its modal result is set or it is closed. No handler may take the
// program down: an exception escaping one becomes a message box and the
// program goes on.

#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <type_traits>

class QEventLoop;

using TModalResult = int;
// 0 keeps a modal form open; any other value closes it and is returned.
enum : TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

// A control's event handler; it is passed the control that fired.
using TNotifyEvent = std::function<void(QObject* sender)>;

// What an error escaping a handler says: the message of our exceptions,
// what() of the others, "" for anything else.
QString HandlerErrorMessage(std::exception_ptr error);
// Shows that message in a message box with the program's title as its
// caption.
void ShowHandlerError(std::exception_ptr error);

// Runs handler; whatever it throws is shown by ShowHandlerError.
template <typename F> void RunGuarded(F&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        ShowHandlerError(std::current_exception());
    }
}

// Calls handler with the signal's arguments when it takes them, else
// without any.
template <typename F, typename... Args> void CallHandler(F& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<F&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

// handler wrapped so that no exception escapes it, for connecting to a
// signal or assigning to a TNotifyEvent. The handler may take the
// signal's arguments or none. The constraint keeps the wrapper from
// claiming arguments the handler cannot take: Qt and std::function probe a
// functor's arity by trying calls.
template <typename F> auto Guard(F handler) {
    return [handler = std::move(handler)](auto&&... args) mutable
           -> void requires(std::is_invocable_v<F&, decltype(args)...> || std::is_invocable_v<F&>) {
        RunGuarded([&] { CallHandler(handler, std::forward<decltype(args)>(args)...); });
    };
}

// A control that takes part in its form's key routing.
class DialogKeyControl {
public:
    virtual ~DialogKeyControl() = default;
    // Qt::Key_Return (for both Enter keys) or Qt::Key_Escape; true when
    // the control took the key.
    virtual bool DialogKey(int key, Qt::KeyboardModifiers modifiers) = 0;
    // A typed character, Windows-1252; true when the control took it as
    // its accelerator.
    virtual bool DialogChar(char typed) = 0;
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    TModalResult ModalResult() const { return modalResult_; }
    // A value other than mrNone ends a running ShowModal.
    void SetModalResult(TModalResult result);
    // Shows the form application-modal and waits until it is closed or
    // given a modal result; closing it counts as mrCancel. While shown the
    // form is a dialog of its owner (DialogOwner): kept above it by the
    // window manager and, unless the form places itself when shown,
    // centred over it.
    TModalResult ShowModal();
    bool IsShownModal() const { return loop_ != nullptr; }

    // The control that has (or last had) the focus on this form.
    QWidget* ActiveControl() const { return focusWidget(); }

    // The program's main window. Modal windows belong to it unless
    // another modal form is up. Forgotten when the window goes.
    static Form* MainWindow();
    static void SetMainWindow(Form* form);
    // The window a modal window shown now belongs to: the innermost form
    // running ShowModal, else the main window while it is shown, else the
    // active window; nullptr when there is none.
    static QWidget* DialogOwner();

    // The nearest form among widget's parents, widget itself included;
    // nullptr when there is none.
    static Form* FindParentForm(const QWidget* widget);

    // Offer a key to every control of the form, depth first in creation
    // order, until one takes it. True when one did.
    bool DialogKey(int key, Qt::KeyboardModifiers modifiers);
    bool DialogChar(char typed);

    // The room a self-painted caption bar and frame take around the form:
    // the caption band at the top, the frame on the other sides. The
    // form's layout keeps every control inside it, so a skin can be put on
    // without touching any page; on a form without a layout the controls
    // move with the client area and a fixed size grows by the skin's room.
    // 0 while there is none.
    int CaptionSkinHeight() const { return contentsMargins().top(); }
    void SetCaptionSkinMargins(const QMargins& margins);

protected:
    // The form's own handlers (show, close, resize, ...) run guarded.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Makes the form a dialog of owner (or of none) and places it over it.
    void PlaceOver(QWidget* owner);

    TModalResult modalResult_ = mrNone;
    QEventLoop* loop_ = nullptr;
};
