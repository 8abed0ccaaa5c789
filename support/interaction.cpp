/*
 * Decodes message-box flags and holds two process-wide registries: the current interaction and the
 * windows that answer typed requests. A request passed to ask is looked up by its type and handed
 * to the installed window, which writes its answer into the request itself. Both registries are
 * function-local statics, built on first use, so other start-up code may call in early.
 */
#include "interaction.h"

#include "console_interaction.h"

#include <map>

namespace morv {

Icon icon_of(unsigned flags) {
    switch (flags & mb::icon_mask) {
    case mb::icon_error:
        return Icon::error;
    case mb::icon_question:
        return Icon::question;
    case mb::icon_warning:
        return Icon::warning;
    case mb::icon_information:
        return Icon::information;
    default:
        return Icon::none;
    }
}

std::vector<int> buttons_of(unsigned flags) {
    switch (flags & mb::buttons_mask) {
    case mb::ok_cancel:
        return {answer::ok, answer::cancel};
    case 0x2:
        return {3 /*abort*/, 4 /*retry*/, 5 /*ignore*/};
    case mb::yes_no_cancel:
        return {answer::yes, answer::no, answer::cancel};
    case mb::yes_no:
        return {answer::yes, answer::no};
    case 0x5:
        return {4 /*retry*/, answer::cancel};
    default:
        return {answer::ok};
    }
}

int default_answer_of(unsigned flags) {
    const std::vector<int> buttons = buttons_of(flags);
    std::size_t index = 0;
    if ((flags & mb::default_mask) == mb::default_button2)
        index = 1;
    else if ((flags & mb::default_mask) == mb::default_button3)
        index = 2;
    // Yes/no with default_button2 (0x104) gives index 1, hence no; a third button asked of a
    // two-button box falls back to the first.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

namespace {
std::unique_ptr<Interaction>& current() {
    static std::unique_ptr<Interaction> instance;
    return instance;
}
} // namespace

namespace {
std::map<std::type_index, window_answer>& windows() {
    static std::map<std::type_index, window_answer> installed;
    return installed;
}
} // namespace

void install_window_for(std::type_index port, window_answer window) {
    // An empty answer takes the port's window away.
    if (!window)
        windows().erase(port);
    else
        windows()[port] = std::move(window);
}

const window_answer* window_for(const window_request& request) {
    // typeid looks through the reference to the object's own type, and the match is exact: a
    // struct derived from a port needs a window of its own.
    const auto found = windows().find(typeid(request));
    return found == windows().end() ? nullptr : &found->second;
}

bool Interaction::ask(window_request& request) {
    const window_answer* window = window_for(request);
    return window && (*window)(request);
}

Interaction& ui() {
    auto& instance = current();
    if (!instance)
        instance = std::make_unique<ConsoleInteraction>();
    return *instance;
}

// Either side may be null: before first use there is no previous interaction, and installing null
// makes the next ui() call create a console one.
std::unique_ptr<Interaction> set_ui(std::unique_ptr<Interaction> next) {
    auto previous = std::move(current());
    current() = std::move(next);
    return previous;
}

ScopedInteraction::ScopedInteraction(std::unique_ptr<Interaction> next)
    : previous_(set_ui(std::move(next))) {
}

ScopedInteraction::~ScopedInteraction() {
    // The interaction installed for the scope comes back from set_ui and is destroyed here, so
    // scopes must end in reverse order.
    set_ui(std::move(previous_));
}

} // namespace morv
