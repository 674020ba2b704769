#pragma once

#include <QObject>
#include <functional>

class QuerySession;
class RecordsetModel;

// Gives a grid model the records a session reports, so that a window shows
// them without reaching into the data layer: the records of a statement as
// they arrive (read-only, in the fetched order), then all of them once
// fetched (editable as the session says). arriving and shown run after the
// model has them, so the window then sizes and enables what shows them. The
// connections live as long as context.
void BindSessionRecords(QuerySession& session, RecordsetModel& model, QObject* context,
                        std::function<void()> arriving, std::function<void()> shown);
