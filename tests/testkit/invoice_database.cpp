/*
 * Makes test databases by running a Python generator as a child process, and fails the running
 * test when the generator does not finish within two minutes or exits with a code other than 0.
 */
#include "invoice_database.h"

#include "testkit.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace morv::test {

void make_invoice_database(const QString& generator, const QString& database,
                           const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{generator, database} + arguments);
    ASSERT_TRUE(p.waitForFinished(120000)) << generator.toStdString();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void make_demo_database(const QString& database, int invoices) {
    make_invoice_database(source_dir() + QStringLiteral("/demo/make_demo_db.py"), database,
                          {QString::number(invoices)});
}

} // namespace morv::test
