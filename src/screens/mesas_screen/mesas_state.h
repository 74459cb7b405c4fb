#pragma once

#include "models/mesa_pv.h"
#include "screens/mesas_screen/alert_message.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

enum class ConnectionStatus { checking, connected, disconnected };

// The filter chips, in the order the floor shows them.
enum class MesaFilterStatus {
    todas,
    libres,
    ocupadas,
    pendientes,
    precuenta,
    delivery,
    reservadas,
    mesaAbierta,
    feria,
    mesaCortesia,
};
inline constexpr int mesaFilterCount = int(MesaFilterStatus::mesaCortesia) + 1;

enum class MesaSortOrder { nombreAsc, nombreDesc };

// Everything the table floor shows. Immutable: every change builds a new value with copyWith
// and hands it to the screen's state holder.
struct MesasState {
    QList<MesaPv> allMesas;       // every table of the last full load, hidden ones included
    bool isLoading = true;        // a full load is running
    std::optional<QString> error; // text form of the last full load's failure
    MesaFilterStatus currentFilter = MesaFilterStatus::todas;
    MesaSortOrder currentSort = MesaSortOrder::nombreAsc;
    // Customer names from the drafts of free delivery and open tables, by table code.
    QHash<QString, QString> draftCustomerNames;
    QStringList allUbicaciones;               // distinct non-empty locations, sorted
    std::optional<QString> selectedUbicacion; // none: every location
    ConnectionStatus connectionStatus = ConnectionStatus::checking;
    QList<AlertMessage> activeAlerts; // of every location, as the last good poll found them
    QDateTime lastUpdate;             // when the server last answered a load or a poll

    // The fields to change; what is not given keeps its value. Since "not given" and "none"
    // are the same, clearError and clearUbicacion empty the two optional fields.
    struct Changes {
        std::optional<QList<MesaPv>> allMesas;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<MesaFilterStatus> currentFilter;
        std::optional<MesaSortOrder> currentSort;
        std::optional<QHash<QString, QString>> draftCustomerNames;
        std::optional<QStringList> allUbicaciones;
        std::optional<QString> selectedUbicacion;
        std::optional<ConnectionStatus> connectionStatus;
        std::optional<QList<AlertMessage>> activeAlerts;
        std::optional<QDateTime> lastUpdate;
        bool clearError = false;
        bool clearUbicacion = false;
    };

    MesasState copyWith(Changes changes) const;
};
