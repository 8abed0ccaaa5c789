#pragma once
// Where reading a section's records leaves what it read: a chain of print sections
// (snapshots), one per record pass of a section, each holding the values captured for the
// section's objects. Page composition implements it; walking the records fills it.

#include <QString>

#include <optional>

namespace morv {

class record_chain {
public:
    virtual ~record_chain() = default;

    // Appends a print section for section `section` of the current logical page and
    // returns its position in the chain (0 is the first).
    virtual int append(int section) = 0;
    // Stores the value captured for object `object` (its index in the page's object
    // table) in the print section at `position`: the value text, the database type of the
    // column it came from (0 when none) and whether it was captured as empty.
    virtual void store(int position, int object, const QString& value, int data_type, bool empty) = 0;
    // The value stored for an object in the print section at `position`, if any.
    virtual std::optional<QString> stored(int position, int object) const = 0;
    // The record code of the print section (the value of the section's codice_record object).
    virtual void set_record_code(int position, const QString& code) = 0;
    // Removes the print section at `position` and everything after it.
    virtual void truncate(int position) = 0;
    virtual int size() const = 0;

    // Polled before each record: the user asked to stop.
    virtual bool cancel_requested() const { return false; }
    // One record of a section with conta_records was read (for the progress display).
    virtual void count_record(const QString& record_name) {}
};

} // namespace morv
