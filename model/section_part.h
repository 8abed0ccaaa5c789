#pragma once
// A section carries parts that other layers build: its database query and its print
// objects table. The section owns them and closes them through this interface.

namespace morv {

class section_part {
public:
    virtual ~section_part() = default;
    // Releases what the part holds open (a query's cursor); the part stays usable.
    virtual void close() {}
};

} // namespace morv
