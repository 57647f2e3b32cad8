#include "theme/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace morlune::Fonts {

namespace {

const QString& family() {
    static const QString chosen = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate :
             {"SF Pro Rounded", "Nunito", "M PLUS Rounded 1c", "Varela Round", "Inter"}) {
            if (installed.contains(QString::fromLatin1(candidate))) return QString(candidate);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return chosen;
}

}  // namespace

QFont rounded(qreal size, QFont::Weight weight) {
    QFont font;
    // Chinese texts fall back to the simplified-Chinese forms rather than whichever CJK face the
    // font configuration happens to list first.
    font.setFamilies({family(), QStringLiteral("Noto Sans CJK SC")});
    // Qt's points are 1/72 inch at a logical 96 dpi; the sizes given to us are pixels.
    font.setPointSizeF(size * 72.0 / 96.0);
    font.setWeight(weight);
    return font;
}

}  // namespace morlune::Fonts
