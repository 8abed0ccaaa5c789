#pragma once
// A report opened by the tool as the designer would open it, with no windows: messages
// go to standard error and every question takes its default answer.

#include "model/globale.h"
#include "support/interaction.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

namespace morv::tool {

class report_session {
public:
    explicit report_session(QTextStream& err);
    ~report_session();
    report_session(const report_session&) = delete;
    report_session& operator=(const report_session&) = delete;

    // False when the process could not start (no printer at all); the reason was written.
    bool ready() const { return globale_ != nullptr; }
    Tglobale& globale() { return *globale_; }

    // Reads a report file; on failure `why` holds the reader's message and its detail.
    // The reader's other messages go to standard error; the one in `why` does not, since
    // the verb writes it in its line about the file.
    bool read(const QString& path, QString& why);
    // Around any other operation on a file: its messages wait. When it failed, the last
    // message (else the fallback) with the detail is returned and not written; the others
    // are written to standard error either way.
    void hold_messages();
    QString release_messages(bool failed, const QString& fallback, const QString& detail);
    // The texts shown since the last read started.
    const QStringList& shown() const;

private:
    QTextStream& err_;
    std::unique_ptr<Interaction> previous_ui_;
    std::unique_ptr<Tglobale> globale_;
};

} // namespace morv::tool
