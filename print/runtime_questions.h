#pragma once
// Runtime questions: the variables that ask the user for their value before a print. The
// question dialogs install themselves here; until they do, the interaction seam's form
// asks every question.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace morv {

class label_obj;

enum class question_result { ok, back, cancel };

struct runtime_question {
    label_obj* object = nullptr;
    QString title;
    QString text;
    // The answer mask (input dialog) or the presentation of the multiple choice.
    QString answer_format;
    int presentation_mode = 0;
    QStringList suggested_answers;
    bool offer_back = false;
    // In: the value offered; out: the answer.
    QString answer;
};

class runtime_question_dialogs {
public:
    virtual ~runtime_question_dialogs() = default;
    // The multiple-choice question (a presentation mode or suggested answers).
    virtual question_result ask_choice(runtime_question& q) = 0;
    // The input dialog.
    virtual question_result ask_input(runtime_question& q) = 0;
};

std::unique_ptr<runtime_question_dialogs>
set_runtime_question_dialogs(std::unique_ptr<runtime_question_dialogs> dialogs);
runtime_question_dialogs& question_dialogs();

// Asks the questions in order with the "back" stack and the answer checks ("Specifica un
// valore, per cortesia", "Valore non valido"); a valid answer becomes the object's value.
// False when the user cancelled.
bool ask_runtime_questions(const std::vector<label_obj*>& objects);

// The answer checks by value type; the stored form of a logical answer ("T" / "F").
// Empty optional text when the answer is not valid.
bool validate_answer(const label_obj& object, QString& answer);

} // namespace morv
