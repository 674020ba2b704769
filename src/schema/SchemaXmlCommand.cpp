/*
 * Runs the load or save of one database node's schema as a dialog followed by a file operation.
 * Both directions share the node check and the dialog setup, then part ways. The overload taking a
 * connection derives the connection string and the naming from it and calls the other.
 */
#include "schema/SchemaXmlCommand.h"

#include "app/AppGlobals.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "db/Connection.h"
#include "schema/ConnectionCatalog.h"
#include "schema/SchemaFile.h"
#include "schema/SchemaFileWrites.h"
#include "schema/SchemaModel.h"

void SchemaXmlCommand(bool load, SchemaModel& model, const QString& key, const QString& cnStr,
                      const SchemaNaming& naming) {
    const SchemaDatabase* db = model.findDatabase(key);
    if (!db)
        return;
    const QString name = SchemaFileName(cnStr);
    FileDialogSpec dialog;
    // The dialog's fileName works both ways: it holds the proposed path before the prompt and the
    // chosen path after it.
    dialog.fileName = globals().paths.schemaFolder() + QLatin1Char('/') +
                      (name.isEmpty() ? QStringLiteral("*.schema.xml") : name);
    dialog.filter =
        QStringLiteral("Schema XML Files (*.schema.xml)|*.schema.xml|All Files (*.*)|*.*");
    dialog.defaultExt = QStringLiteral("schema.xml");
    dialog.flags = FileFlags::NoChangeDir;
    // The file the user picks may be one a connect is writing.
    FinishSchemaFileWrites();
    if (load) {
        if (!prompter().openFile(dialog))
            return;
        // The node is asked to expand only after a successful load. A failure without a message
        // stays silent, and an Unreadable status gets the milder Exclamation box.
        const SchemaFileOutcome o = LoadSchemaXml(model, key, dialog.fileName, naming);
        if (o.ok())
            model.requestExpanded(key, true);
        else if (!o.message.isEmpty())
            MsgBox(o.message, o.status == SchemaFileOutcome::Unreadable ? MsgStyle::Exclamation
                                                                        : MsgStyle::Critical);
        return;
    }
    if (!prompter().saveFile(dialog))
        return;
    const SchemaFileOutcome o = SaveSchemaXml(dialog.fileName, *db, SchemaFileIdentity(cnStr));
    if (!o.ok() && !o.message.isEmpty())
        MsgBox(o.message, MsgStyle::Critical);
}

void SchemaXmlCommand(bool load, SchemaModel& model, const QString& key, db::Connection& cn) {
    const ConnectionCatalog catalog(cn);
    SchemaXmlCommand(load, model, key, cn.connectionString(), catalog.naming());
}
