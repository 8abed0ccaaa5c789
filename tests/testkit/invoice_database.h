#pragma once
// The invoice databases the demo and the benchmark print, made by their own generators.

#include <QString>
#include <QStringList>

namespace morv::test {

// Runs an invoice database generator (the demo's make_demo_db.py or the benchmark's, which
// take the same arguments) into database; arguments follow the file name.
void make_invoice_database(const QString& generator, const QString& database,
                           const QStringList& arguments);
// The demo's invoice database with that many invoices.
void make_demo_database(const QString& database, int invoices);

} // namespace morv::test
