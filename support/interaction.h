#pragma once
// The one seam between the engine and the person at the screen. Every message box,
// question, window, beep, cursor change, keyboard test and clipboard access of the
// engine goes through the process-wide Interaction. The Qt implementation (platform_ui)
// shows real windows, the console one serves command-line hosts, the scripted one
// (platform_ui) answers tests. The engine never builds a window itself: it asks through
// a typed port (window_request) that a UI library answers.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace morv {

// Message-box flags, numerically those of the classic message-box API, because report
// code and the error dialog pass them around as a plain flags word.
namespace mb {
inline constexpr unsigned ok = 0x0;
inline constexpr unsigned ok_cancel = 0x1;
inline constexpr unsigned yes_no_cancel = 0x3;
inline constexpr unsigned yes_no = 0x4;
inline constexpr unsigned icon_error = 0x10;
inline constexpr unsigned icon_question = 0x20;
inline constexpr unsigned icon_warning = 0x30;
inline constexpr unsigned icon_information = 0x40;
inline constexpr unsigned default_button2 = 0x100;
inline constexpr unsigned default_button3 = 0x200;
inline constexpr unsigned task_modal = 0x2000;
inline constexpr unsigned buttons_mask = 0xF;
inline constexpr unsigned icon_mask = 0xF0;
inline constexpr unsigned default_mask = 0xF00;
} // namespace mb

// Dialog results, numerically the classic ones.
namespace answer {
inline constexpr int closed = 0;
inline constexpr int ok = 1;
inline constexpr int cancel = 2;
inline constexpr int yes = 6;
inline constexpr int no = 7;
} // namespace answer

enum class Icon { none, information, warning, error, question };

Icon icon_of(unsigned flags);
// Button results in the order the box shows them ("OK"; "Yes","No"; "Yes","No","Cancel"...).
std::vector<int> buttons_of(unsigned flags);
// The result that Enter (or a console without a terminal) picks for these flags.
int default_answer_of(unsigned flags);

struct KeyState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool left_button = false;
};

enum class Cursor { arrow, wait };

// One labelled text field of a simple modal form (for example the save signature).
struct FormField {
    QString label;
    QString value;
    int max_length = 0;  // 0 = no limit
    bool secret = false; // typed text is not shown (a password)
};

// A typed port: what the engine asks of a window it does not know. Each port is a struct
// derived from window_request whose fields offer the choices (in) and carry the answer
// back (out), as PrintDialogArgs does; print/print_ports.h has the engine's ports.
struct window_request {
    virtual ~window_request() = default;
};

class Interaction {
public:
    virtual ~Interaction() = default;

    // A standard message box; returns an answer:: code.
    virtual int message_box(const QString& text, const QString& caption, unsigned flags) = 0;
    // A question whose buttons carry captions of their own; returns the index of the
    // button pressed, or -1 when the question was closed without an answer.
    virtual int choose(const QString& text, const QString& caption, const QStringList& buttons,
                       int default_index, Icon icon) = 0;
    // The error dialog (copy text, send by e-mail); flags as the error dialog reads them.
    virtual int error_dialog(const QString& text, const QString& caption, unsigned flags) = 0;
    // A titled form of text fields; false when cancelled. Values are written back.
    virtual bool edit_form(const QString& title, std::vector<FormField>& fields) = 0;
    // Asks a port's question; false when nothing was chosen (cancelled, or no window for
    // this port is installed, as on a command-line host). By default the window that a UI
    // library installed for the request's type answers.
    virtual bool ask(window_request& request);

    virtual void beep() = 0;
    virtual void set_cursor(Cursor cursor) = 0;
    virtual Cursor cursor() const = 0;
    virtual KeyState keyboard() const = 0;

    virtual QString clipboard_text() const = 0;
    virtual bool clipboard_has_text() const = 0;
    virtual void set_clipboard_text(const QString& text) = 0;
};

// The process-wide interaction. Until one is installed a console interaction serves.
Interaction& ui();
// Installs an interaction and returns the previous one (which the caller may restore).
std::unique_ptr<Interaction> set_ui(std::unique_ptr<Interaction> next);

// The window that answers one port's requests (installed by a UI library at start-up).
using window_answer = std::function<bool(window_request&)>;
void install_window_for(std::type_index port, window_answer window);
// The installed window of a request's port; null when none is.
const window_answer* window_for(const window_request& request);

template <class Port> void install_window(std::function<bool(Port&)> window) {
    install_window_for(typeid(Port), [window = std::move(window)](window_request& request) {
        return window(static_cast<Port&>(request));
    });
}

// Installs an interaction for a scope and puts the previous one back afterwards.
class ScopedInteraction {
public:
    explicit ScopedInteraction(std::unique_ptr<Interaction> next);
    ~ScopedInteraction();
    ScopedInteraction(const ScopedInteraction&) = delete;
    ScopedInteraction& operator=(const ScopedInteraction&) = delete;

private:
    std::unique_ptr<Interaction> previous_;
};

} // namespace morv
