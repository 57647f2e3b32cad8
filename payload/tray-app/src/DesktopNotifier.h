#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <string>

namespace morlune::tray_app {

// Desktop notifications through the freedesktop notification service on the session bus, which
// is there with or without a tray. A notification carries a default action: where the server
// supports actions, clicking it tells `clicked` with the folder it was shown for.
class DesktopNotifier : public QObject {
    Q_OBJECT

  public:
    explicit DesktopNotifier(QDBusConnection bus, QObject* parent = nullptr);

    // Never waits for the server; without one, nothing is shown.
    // `folder` and `host` (the session's machine, "" for this one) are told when it is clicked.
    void notify(const std::string& title, const std::string& body, const std::string& folder,
                const std::string& host = "");

  signals:
    void clicked(const std::string& folder, const std::string& host);

  private slots:
    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);

  private:
    QDBusConnection bus_;
    // The folder and machine of each notification still shown, by the server's id for it.
    QHash<uint, std::pair<std::string, std::string>> shown_;
};

}  // namespace morlune::tray_app
