#pragma once
// The dialogs that edit the report's database settings: the connection dialog
// "Parametri connessione a database" and, for label sheets, the link dialog
// "Collegamento database <--> etichetta" between the table's fields and the variables.

#include "model/help_topics.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

namespace morv {

class Tglobale;

// Opens a help topic; the designer installs it. Without one "Aiuto" does nothing.
void set_help_topic_opener(std::function<void(const QString& topic)> opener);

class connection_dialog : public QDialog {
public:
    static inline const QString help_topic = QString::fromLatin1(help_topic_connection);

    explicit connection_dialog(Tglobale& g, QWidget* parent = nullptr);

    // The dialog ended with a change of the report's settings.
    bool changed() const { return changed_; }

    // The confirmation (button "OK" or F9): checks and applies the entries; the dialog
    // closes only when they are good.
    void confirm();
    // "disabilita": after a Yes, the report names no database and no table.
    void disable();

private:
    void browse();
    bool connect_db_morvane(const QString& name, bool use_alias, const QStringList& params,
                            bool login_prompt);

    Tglobale& g_;
    bool changed_ = false;
    QComboBox* name_ = nullptr;
    QRadioButton* alias_ = nullptr;
    QRadioButton* driver_ = nullptr;
    QComboBox* table_ = nullptr;
    QPlainTextEdit* params_ = nullptr;
    QCheckBox* login_prompt_ = nullptr;
};

// Runs the connection dialog on the report's settings; when afterwards the report names no
// database db_morvane is disconnected; after a change the link dialog follows (when a
// table is set) and the report is marked modified.
void edit_connection();

// The parameter lines without blank lines at their ends.
QStringList cleaned_param_lines(const QString& text);

} // namespace morv
