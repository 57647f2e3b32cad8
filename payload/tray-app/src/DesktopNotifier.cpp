/*
 * Sends desktop notifications over D-Bus and turns a click on one back into the folder and host it
 * was about. `notify` does not wait: the id arrives in a later reply and keys the entry in
 * `shown_`. `actionInvoked` looks that entry up, and `closed` drops it.
 */
#include "DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "contract/DesktopEntry.h"

namespace morlune::tray_app {

namespace {

const QString service = "org.freedesktop.Notifications";
const QString path = "/org/freedesktop/Notifications";
const QString interface = "org.freedesktop.Notifications";

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    bus_.connect(service, path, interface, "ActionInvoked", this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(service, path, interface, "NotificationClosed", this, SLOT(closed(uint, uint)));
}

void DesktopNotifier::notify(const std::string& title, const std::string& body,
                             const std::string& folder, const std::string& host) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "Notify");
    const QVariantMap hints{{"desktop-entry", morlune::desktop::appId},
                            {"urgency", QVariant::fromValue(uchar(1))}};
    // Id 0 replaces no earlier notification, and a timeout of -1 leaves the duration to the
    // notification server. Actions are pairs of key and label; `default` is the key
    // `actionInvoked` tests for.
    call << QString("Morlune") << uint(0) << QString("morlune") << QString::fromStdString(title)
         << QString::fromStdString(body) << QStringList{"default", QString::fromStdString(title)}
         << hints << int(-1);
    auto* reply = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // `folder` and `host` are captured by copy, since the caller's strings may be gone when the
    // reply comes. After an error there is no id, so nothing is remembered.
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this, reply, folder, host] {
        const QDBusPendingReply<uint> id = *reply;
        if (!id.isError()) shown_.insert(id.value(), {folder, host});
        reply->deleteLater();
    });
}

void DesktopNotifier::actionInvoked(uint id, const QString& action) {
    // An id missing from `shown_` is ignored. A click leaves the entry in place; it goes when the
    // notification closes.
    const auto shown = shown_.constFind(id);
    if (shown != shown_.constEnd() && action == "default")
        emit clicked(shown->first, shown->second);
}

void DesktopNotifier::closed(uint id, uint) {
    shown_.remove(id);
}

}  // namespace morlune::tray_app
