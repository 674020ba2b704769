#pragma once

#include "connections/CnStrPairs.h"

#include <QMap>
#include <QString>
#include <QStringList>

// What a connection-string builder dialog knows, apart from its widgets: the
// string it will return, its fields (named after their controls; check and
// option buttons hold "1" or "0"), how it reads a string back into the fields,
// when OK is allowed, and how OK composes the new string from the fields alone.
class CnStrBuilder {
public:
    virtual ~CnStrBuilder() = default;

    // Takes the string the dialog opens with and fills the fields from it.
    void begin(const QString& cnStr);

    // OK: when the fields are valid, the string becomes the one they compose
    // and true is returned; otherwise nothing changes.
    bool accept();

    // The string to return: the composed one after a valid OK, else the one
    // the dialog opened with.
    const QString& cnStr() const { return mCnStr; }

    QString field(const QString& name) const { return mFields.value(name); }
    bool flag(const QString& name) const { return field(name) == QLatin1String("1"); }
    void setField(const QString& name, const QString& value) { mFields[name] = value; }
    void setFlag(const QString& name, bool on) { setField(name, on ? "1" : "0"); }
    const QMap<QString, QString>& fields() const { return mFields; }

    virtual bool isValid() const = 0;
    virtual QString compose() const = 0;

    // The builder shows the SSH tunnel's fields (SshTunnelFields): they are
    // read with the others and their pairs follow the composed string.
    void takeTunnel() { mTunnel = true; }
    bool takesTunnel() const { return mTunnel; }

protected:
    virtual void readBack(const CnStrPairs& pairs) = 0;

private:
    QString mCnStr;
    QMap<QString, QString> mFields;
    bool mTunnel = false;
};
