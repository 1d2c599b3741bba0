#include "ResourceBitmaps.h"

#include <QImage>
#include <map>
#include <string>

#include "Exceptions.h"
#include "QtCanvas.h"

static void InitControlResources() {
    // The resources live in a static library; naming them keeps the linker
    // from dropping them.
    Q_INIT_RESOURCE(controls);
}

const TBitmap& LoadBitmapResource(const char* name) {
    static bool initialised = false;
    if (!initialised) {
        InitControlResources();
        initialised = true;
    }
    // Loaded once, on the user-interface thread, and kept.
    static std::map<std::string, TBitmap> cache;
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    QImage image(QStringLiteral(":/bitmaps/%1.png").arg(QString::fromLatin1(name)));
    if (image.isNull())
        throw Exception(std::string("Bitmap resource ") + name + " is missing");
    return cache.emplace(name, FromQImage(image)).first->second;
}
