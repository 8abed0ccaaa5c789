#pragma once
// The link dialog of label sheets, "Collegamento database <--> etichetta": the fields of
// the report's table beside the variables of the page. Choosing a field links the chosen
// variable to it; "codice principale" makes it the main code field; "campo con indice"
// marks it for an index, which OK creates (or deletes when unmarked) after asking.

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;

namespace morv {

class Table;
class Tglobale;
class label_obj;

class link_dialog : public QDialog {
public:
    explicit link_dialog(Tglobale& g, QWidget* parent = nullptr);
    ~link_dialog() override;

    // Opens the table and lists fields and variables, linking by name the variables that
    // have no column. False (after showing why) when the dialog cannot open.
    bool prepare();

    const QStringList& fields() const { return fields_; }
    bool index_marked(const QString& field) const;

    // The OK button: creates and deletes the indexes as marked, asking for each; the
    // dialog closes unless a question was cancelled.
    void confirm();

private:
    void choose_variable(int row);
    void choose_field(int row);
    void make_main_code();
    void mark_index(bool on);
    QString chosen_field() const;

    Tglobale& g_;
    std::unique_ptr<Table> table_;
    QStringList fields_;
    std::vector<bool> marked_;
    std::vector<label_obj*> variables_;
    QListWidget* field_list_ = nullptr;
    QListWidget* variable_list_ = nullptr;
    QCheckBox* index_ = nullptr;
    QLabel* main_code_ = nullptr;
    bool updating_ = false;
};

// Prepares and runs the link dialog; true when it was confirmed.
bool run_link_dialog();

} // namespace morv
