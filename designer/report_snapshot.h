#pragma once
// Undo and redo of the designer's edits: an edit is recorded as the report's content
// before and after it, and undoing reads the content before back into the open report.
// Whatever an edit changes (objects, sections, pages, settings) comes back exactly.

#include <QByteArray>
#include <QString>

#include <functional>

class QUndoStack;

namespace morv {

class Tglobale;

struct report_snapshot {
    QByteArray content;
    int page = 1;
    QString selection;
};

// The report as it stands, with the current page and the selection.
report_snapshot capture_report(Tglobale& g);
// Puts the report back as captured; the file name and the save history stay.
void restore_report(Tglobale& g, const report_snapshot& snapshot);

// Runs an edit and, when it changed the report, pushes it on the stack as one step
// named text. Failures of the edit propagate after the step was recorded (a partial edit
// can be undone too).
void record_report_edit(QUndoStack& stack, Tglobale& g, const QString& text,
                        const std::function<void()>& edit);

} // namespace morv
