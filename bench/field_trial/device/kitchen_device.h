#pragma once

#include "device.h"

#include <QDate>

class ComandasScreen;

// The kitchen display: opened from the floor's menu and left open with its own 15-second
// refresh, whose every read is timed and logged; about every 10 seconds the cook starts
// ("MARCHAR") a new ticket and finishes ("TERMINAR TODO") one in preparation.
class KitchenDevice : public Device {
    Q_OBJECT

public:
    using Device::Device;

    // One read of the display's tickets has ended (the 15-second refresh, a pull, the refresh
    // after a change).
    void readEnded(bool ok, qint64 ms, int active, const QString &error);

protected:
    QCoro::Task<bool> _ensureHome(int action) override;
    QCoro::Task<> _act(int action) override;

private:
    QCoro::Task<> _change(int action, QString nrofave, int status);

    QPointer<ComandasScreen> _display;
    QString _cause = QStringLiteral("timer");
    qint64 _lastChange = 0;
};
