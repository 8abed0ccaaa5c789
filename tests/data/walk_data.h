#pragma once
// The invoice data of the walk tests: customers, their invoices and the invoice lines,
// with the awkward values (an apostrophe, accents, a NULL, a customer without invoices).

namespace morv::test {

inline const char* const invoice_schema_and_data =
    "CREATE TABLE clienti (id INTEGER PRIMARY KEY, nome VARCHAR(40), citta VARCHAR(30));"
    "CREATE TABLE fatture (id INTEGER PRIMARY KEY, cliente INTEGER, data DATE, numero VARCHAR(10));"
    "CREATE TABLE righe (id INTEGER PRIMARY KEY, fattura INTEGER, descr VARCHAR(40), qta INTEGER, "
    "prezzo DOUBLE PRECISION);"
    "INSERT INTO clienti VALUES (1, 'D''Angelo & figli', 'Città di Castello');"
    "INSERT INTO clienti VALUES (2, 'Perù Import', NULL);"
    "INSERT INTO clienti VALUES (3, 'Senza fatture', 'Roma');"
    "INSERT INTO fatture VALUES (10, 1, '2024-01-31', 'A/1');"
    "INSERT INTO fatture VALUES (11, 1, '2024-02-29', 'A/2');"
    "INSERT INTO fatture VALUES (12, 2, '2023-12-31', 'B/7');"
    "INSERT INTO righe VALUES (100, 10, 'Caffè \"speciale\"', 2, 3.25);"
    "INSERT INTO righe VALUES (101, 10, 'Zucchero', 10, 0.1);"
    "INSERT INTO righe VALUES (102, 12, 'Tè verde', 1, 12);";

} // namespace morv::test
