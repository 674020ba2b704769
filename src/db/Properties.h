#pragma once

#include "db/Property.h"

#include <QList>

namespace db {

// An ordered collection of provider properties, looked up by name without
// letter case. Connections and recordsets expose one each.
class Properties {
public:
    int count() const { return static_cast<int>(mItems.size()); }
    const Property& item(int index) const { return mItems.at(index); }
    // Index of the property, -1 when there is none of that name.
    int indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    // The value, or an invalid QVariant when there is no such property.
    QVariant value(const QString& name) const;
    // Replaces the value of an existing property or appends a new one.
    void set(const QString& name, const QVariant& value);
    void clear() { mItems.clear(); }

    QList<Property>::const_iterator begin() const { return mItems.begin(); }
    QList<Property>::const_iterator end() const { return mItems.end(); }

private:
    QList<Property> mItems;
};

// Names of the properties the program reads.
inline constexpr const char* kThreadingModelProperty = "Data Source Object Threading Model";
inline constexpr const char* kUniqueRowsProperty = "Unique Rows";
// What a connection's SSH tunnel goes through: "user@host:port → target:port".
inline constexpr const char* kSshTunnelProperty = "SSH Tunnel";
// Value of the threading model property for a free-threaded provider (runs
// queries asynchronously); every driver of this layer is free-threaded.
inline constexpr int kFreeThreaded = 1;

}  // namespace db
