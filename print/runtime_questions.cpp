/*
 * Asks the user for variable values through replaceable dialogs, checks each answer by value type
 * and stores it in its object. ask_runtime_questions walks the list with one index that steps
 * back, stays or advances according to the result. The dialogs sit in a single slot that is never
 * empty, because a null replacement becomes form_questions.
 */
#include "runtime_questions.h"

#include "model/jobs.h"
#include "objects/label_obj.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

namespace {

// Both kinds of question as one form field of the interaction seam.
class form_questions : public runtime_question_dialogs {
public:
    question_result ask_choice(runtime_question& q) override { return ask_input(q); }
    question_result ask_input(runtime_question& q) override {
        std::vector<FormField> fields{{q.text, q.answer, 0, false}};
        if (!ui().edit_form(q.title, fields))
            return question_result::cancel;
        // Written back only once the form is accepted: a cancel leaves q.answer at the offered
        // value.
        q.answer = fields.front().value;
        return question_result::ok;
    }
};

std::unique_ptr<runtime_question_dialogs>& installed() {
    static std::unique_ptr<runtime_question_dialogs> d = std::make_unique<form_questions>();
    return d;
}

} // namespace

std::unique_ptr<runtime_question_dialogs>
set_runtime_question_dialogs(std::unique_ptr<runtime_question_dialogs> dialogs) {
    if (!dialogs)
        dialogs = std::make_unique<form_questions>();
    // The previous dialogs pass to the caller, so a reference taken earlier from
    // question_dialogs() lives only as long as the caller keeps them.
    return std::exchange(installed(), std::move(dialogs));
}

runtime_question_dialogs& question_dialogs() {
    return *installed();
}

bool validate_answer(const label_obj& o, QString& answer) {
    if (o.value_type == value_types::number) {
        QString t = answer.trimmed();
        // A decimal comma is accepted: "3,5" is tested as "3.5" while the answer keeps its comma.
        // "1.234,5" turns into "1.234.5" and is refused.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        t.toDouble(&ok);
        return ok;
    }
    if (o.value_type == value_types::logical) {
        const QString a = answer.trimmed().toUpper();
        if (a == QStringLiteral("SI") || a == QStringLiteral("S") || a == QStringLiteral("T"))
            answer = QStringLiteral("T");
        else if (a == QStringLiteral("NO") || a == QStringLiteral("N") || a == QStringLiteral("F"))
            answer = QStringLiteral("F");
        else
            return false;
    }
    return true;
}

bool ask_runtime_questions(const std::vector<label_obj*>& objects) {
    std::size_t k = 0;
    while (k < objects.size()) {
        label_obj& o = *objects[k];
        runtime_question q;
        q.object = &o;
        q.title = o.question_title;
        q.text = o.question_text;
        q.answer_format = o.answer_format;
        q.presentation_mode = o.question_mode;
        if (!o.suggested_answers.isEmpty())
            q.suggested_answers = o.suggested_answers.split(QLatin1Char(';'));
        q.offer_back = k > 0;
        // The question is rebuilt on each pass, so after a refused answer the object's printable
        // text is offered again, not the refused one.
        q.answer = o.printable;
        const bool choice = o.question_mode != 0 || !o.suggested_answers.isEmpty();
        const question_result r =
            choice ? question_dialogs().ask_choice(q) : question_dialogs().ask_input(q);
        // Cancelling stops the questions, but objects already answered keep their new values.
        if (r == question_result::cancel)
            return false;
        if (r == question_result::back) {
            if (k > 0)
                --k;
            continue;
        }
        if (!o.blank_allowed && q.answer.trimmed().isEmpty()) {
            show_message(QStringLiteral("Specifica un valore, per cortesia"), job_caption(),
                         mb::icon_information);
            continue;
        }
        QString answer = q.answer;
        if (!validate_answer(o, answer)) {
            show_message(QStringLiteral("Valore non valido"), job_caption(), mb::icon_error);
            continue;
        }
        // A parameter prints its example value: the answer takes its place.
        o.example_value = answer;
        o.set_value(answer);
        ++k;
    }
    return true;
}

} // namespace morv
