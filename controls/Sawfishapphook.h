#pragma once
// The hook that gives every window of the program its self-painted caption
// bar, message boxes and file dialogs included. It watches the
// application's events: a suitable window gets a caption just before it
// is first shown (a window titled later, when it is next shown), and the
// caption ends with its window. The main window carries its own caption
// and is left alone.
//
// Program start installs the hook before the application object exists;
// the hook then attaches itself as soon as that object is made.

#include <QObject>

#include "Dstore.h"

class QWidget;

class TSawfishManager : public QObject {
    Q_OBJECT
public:
    TSawfishManager();
    ~TSawfishManager() override;

    // True when a caption was made for window: a top-level window with a
    // title bar and a title, not a popup, tool tip or splash screen, that
    // has no caption yet.
    bool AddWindow(QWidget* window);
    // True when window had a caption from this manager; it is ended.
    bool RemoveWindow(QWidget* window);

    // One pointer node per skinned window, named after the window.
    DataStore& WinList() { return winList_; }
    static AnsiString KeyOf(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ends the caption a node points to and empties the node.
    void EndCaption(DataStore* node);
    // Drops the node of a caption that ended with its window.
    void Forget(const AnsiString& key);

    DataStore winList_{"WinList", dsCollection};
};

// True when the hook was installed; false when it already was, or when
// it could not be: the caller is not on the application's thread.
bool InstallSawfishHook();
// True when an installed hook was removed; false when there was none.
// deleteManager also ends the captions made so far.
bool RemoveSawfishHook(bool deleteManager);
// The manager while there is one.
TSawfishManager* SawfishManager();
