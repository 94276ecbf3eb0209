/*
 * Looks up pictures in the Qt resources by holder number, fixed path or icon size, and decodes
 * them on request without keeping a copy here. A pen picture goes from holder number to file name
 * to image, while the program icon is put together from single images of one icon file. A lookup
 * that finds nothing gives an empty path or a null image, not an error.
 */
#include "assets/pictures.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <array>

namespace assets {

namespace {

// The pen picture files by holder, 3 to 10.
constexpr std::array<const char*, 8> kPenFiles = {
    "pen_lower_left_dark.bmp",  "pen_lower_left_glow.bmp", "pen_upper_right_dark.bmp",
    "pen_upper_right_glow.bmp", "pen_upper_left_dark.bmp", "pen_upper_left_glow.bmp",
    "pen_lower_right_dark.bmp", "pen_lower_right_glow.bmp"};

constexpr int kFirstHolder = 3;

}  // namespace

QString penPicturePath(int holder) {
    // Holder 3 gives index 0 and holder 10 index 7; 2 gives -1 and 11 gives 8, both refused below.
    const int index = holder - kFirstHolder;
    if (index < 0 || index >= static_cast<int>(kPenFiles.size())) {
        return {};
    }
    return QStringLiteral(":/assets/") + QLatin1String(kPenFiles[index]);
}

QImage penPicture(int holder) {
    const QString path = penPicturePath(holder);
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage breakMarker() {
    return QImage(QString::fromLatin1(kBreakMarkerPath));
}

QImage shortMarker() {
    return QImage(QString::fromLatin1(kShortMarkerPath));
}

QImage closingCartoon() {
    return QImage(QString::fromLatin1(kClosingCartoonPath));
}

QImage iconImage(int size) {
    QImageReader reader(QString::fromLatin1(kIconPath));
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) {
            break;
        }
        const QImage image = reader.read();
        // The decoded size decides, so the order of the images in the file does not matter.
        if (image.width() == size && image.height() == size) {
            return image;
        }
    }
    return {};
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {32, 16}) {
        const QImage image = iconImage(size);
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

}  // namespace assets
