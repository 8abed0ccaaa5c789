#pragma once
// The free query window "Generazione interrogazioni database": the author writes any
// statement, checks it and browses its rows in the result window. Everything runs on the
// one database the caller names (the designer's connection) with that user's own rights;
// the lists show the tables and columns the engine's catalogue gives that user.

#include <QDialog>
#include <QString>

class QListWidget;
class QPlainTextEdit;
class QTableView;

namespace morv {

class result_pages;

class Tdlg_free_query : public QDialog {
public:
    explicit Tdlg_free_query(QString database_name, QWidget* parent = nullptr);

    // "F5 &Verifica sintassi": "OK!" when the statement compiles.
    void check_syntax();
    // "F9 &Esegui query": checked first, then run and shown in the result window.
    void execute_query();
    // A click on a table of lb_tables: its columns in lb_fields.
    void choose_table(const QString& table);

private:
    void fill_tables();

    QString database_name_;
    QPlainTextEdit* sql_ = nullptr;
    QListWidget* tables_ = nullptr;
    QListWidget* fields_ = nullptr;
};

// The rows of a statement in a read-only grid that reads more as it scrolls.
class Tdlg_exec_qry : public QDialog {
public:
    // Runs the statement; an error with the engine's text when it fails.
    Tdlg_exec_qry(const QString& database_name, const QString& sql, QWidget* parent = nullptr);
    ~Tdlg_exec_qry() override;

    result_pages& rows() const { return *rows_; }
    QTableView& grid() const { return *grid_; }

private:
    result_pages* rows_ = nullptr; // owned as a child
    QTableView* grid_ = nullptr;
};

// Runs a statement: only checked, or run and shown modally. A failure shows
// "Errore durante l'esecuzione del comando SQL." with the engine's text and gives false.
bool run_statement(const QString& database_name, const QString& sql, bool check_only,
                   QWidget* parent = nullptr);

// Shows the free query window modally on the database.
void open_free_query(const QString& database_name, QWidget* parent = nullptr);

} // namespace morv
