/*
 * Wires two session signals to the grid model, each time setting whether it is editable before
 * giving it the recordset, and running the window's callback last.
 */
#include "query/SessionRecords.h"

#include "db/Recordset.h"
#include "query/QuerySession.h"
#include "records/RecordsetModel.h"

void BindSessionRecords(QuerySession& session, RecordsetModel& model, QObject* context,
                        std::function<void()> arriving, std::function<void()> shown) {
    // Both slots hold the model by reference, so it must outlive context or the session.
    QObject::connect(&session, &QuerySession::recordsArriving, context,
                     [&model, arriving = std::move(arriving)](db::Recordset* rs) {
                         model.setEditable(false);
                         model.setRecordset(rs);
                         arriving();
                     });
    QObject::connect(&session, &QuerySession::recordsShown, context,
                     [&session, &model, shown = std::move(shown)](db::Recordset* rs) {
                         // Asked when the signal arrives, not when the binding is made.
                         model.setEditable(session.editable());
                         model.setRecordset(rs);
                         shown();
                     });
}
