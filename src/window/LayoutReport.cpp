/*
 * Turns the live geometry of the window content into text. layoutReport() has the content lay
 * itself out before it reads any size, then walks the direct children in the order Qt holds them,
 * with nameOf() labelling each one.
 */
#include "window/LayoutReport.h"

#include <QBoxLayout>
#include <QStringList>

#include "window/WindowContent.h"

namespace morlune {

namespace {

// The first match wins, so the general tests come last: the named views are recognised before a
// box layout or an image type could label them.
QString nameOf(const QWidget* view, const WindowContent& content) {
    if (qobject_cast<const GlowView*>(view)) return QStringLiteral("glow");
    if (view == content.headline()) return QStringLiteral("headline");
    if (view == content.subhead()) return QStringLiteral("subhead");
    if (view == content.uninstallButton()) return QStringLiteral("uninstall");
    if (qobject_cast<const QBoxLayout*>(view->layout())) return QStringLiteral("cards");
    if (qobject_cast<const IconView*>(view)) return QStringLiteral("icon");
    return QStringLiteral("slot");
}

QString size(const QSize& size) {
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

}  // namespace

QString layoutReport(WindowContent* content) {
    if (!content) return QStringLiteral("no content view");
    content->layOut();
    QStringList lines{QStringLiteral("fitting ") + size(content->sizeHint()),
                      QStringLiteral("frame ") + size(content->size())};
    for (const QObject* child : content->children()) {
        const auto* view = qobject_cast<const QWidget*>(child);
        // children() also returns objects that are not widgets, such as a layout, and these have
        // no geometry to report.
        if (!view) continue;
        // Measured upward from the content's bottom edge.
        const int y = content->height() - (view->y() + view->height());
        // In a content 418 high, a view at 14 from the top and 260 high gets y = 418 - (14 + 260)
        // = 144.
        lines << QStringLiteral("%1 y=%2 %3")
                     .arg(nameOf(view, *content))
                     .arg(y)
                     .arg(size(view->size()));
    }
    return lines.join(QStringLiteral("\n  "));
}

}  // namespace morlune
