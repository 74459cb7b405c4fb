/*
 * Builds a changed copy of the floor state: every field given in Changes replaces the copy's, and
 * every field left out keeps its value. The two clear flags are applied after all the fields, so
 * clearError set together with a new error leaves no error, and clearUbicacion wins over a given
 * location in the same way.
 */
#include "screens/mesas_screen/mesas_state.h"

namespace {
template<typename T>
void take(T &field, std::optional<T> &given) {
    if (given)
        field = std::move(*given);
}
} // namespace

MesasState MesasState::copyWith(Changes changes) const {
    MesasState copy = *this;
    take(copy.allMesas, changes.allMesas);
    take(copy.isLoading, changes.isLoading);
    // error and selectedUbicacion are optionals themselves, so they are assigned directly instead
    // of through take.
    if (changes.error)
        copy.error = std::move(changes.error);
    take(copy.currentFilter, changes.currentFilter);
    take(copy.currentSort, changes.currentSort);
    take(copy.draftCustomerNames, changes.draftCustomerNames);
    take(copy.allUbicaciones, changes.allUbicaciones);
    if (changes.selectedUbicacion)
        copy.selectedUbicacion = std::move(changes.selectedUbicacion);
    take(copy.connectionStatus, changes.connectionStatus);
    take(copy.activeAlerts, changes.activeAlerts);
    take(copy.lastUpdate, changes.lastUpdate);
    if (changes.clearError)
        copy.error.reset();
    if (changes.clearUbicacion)
        copy.selectedUbicacion.reset();
    return copy;
}
