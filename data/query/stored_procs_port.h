#pragma once
// The declared stored procedures as the formula engine's procedure port. The port's
// interface belongs to the formula layer, which sits above this one; the layer that
// installs the engines instantiates this with it:
//
//   set_stored_procedure_port(std::make_unique<stored_procs_port<stored_procedure_port>>());

#include "data/query/stored_procs.h"

namespace morv {

template <class Port> class stored_procs_port final : public Port {
public:
    using answer = typename Port::answer;

    bool declared(const QString& upper_name) const override {
        return find_stored_proc(upper_name) > 0;
    }

    bool gives_text(const QString& upper_name) const override {
        const int index = find_stored_proc(upper_name);
        return index > 0 && stored_proc(index).result_type() == sp_types::string_type;
    }

    answer call(const QString& database_name, QStringView& call_text, QString& result,
                bool check_mode, bool& text_result) override {
        const int index =
            call_stored_proc(database_name, call_text, result, check_mode, text_result);
        return index < 0 ? answer::failed : index == 0 ? answer::not_a_procedure : answer::done;
    }
};

} // namespace morv
