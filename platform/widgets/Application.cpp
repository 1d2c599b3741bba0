#include "Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Canvas.h"
#include "Form.h"
#include "QtCanvas.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    InstallGermanQtTexts();
    UseProgramFont();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowHandlerError(std::current_exception());
        return true;
    }
}

void UseProgramFont() {
    // Without a class name this also drops the fonts the platform gives
    // single classes (message boxes, headers, menus), so none differs.
    QApplication::setFont(ToQFont(TFont(), nullptr));
}

QTranslator* InstallGermanQtTexts() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    // German whatever the user's locale: every text of the program is.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
