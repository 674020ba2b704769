#pragma once

namespace db {

// The schema lists a connection offers, numbered as the program's callers
// number them.
enum class SchemaKind : int {
    Catalogs = 1,
    Columns = 4,
    Tables = 20,
};

}  // namespace db
