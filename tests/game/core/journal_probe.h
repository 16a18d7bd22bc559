// A component that writes its creation and destruction to a shared journal, so that tests can
// see when a scene's objects come and go relative to other events.
#pragma once

#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/type_registry.h"

namespace orbel_test {

class JournalProbe : public kiln::Component {
public:
    static std::vector<std::string>& journal() {
        static std::vector<std::string> entries;
        return entries;
    }
    static void describe(kiln::TypeBuilder<JournalProbe>& type) {
        type.field("tag", &JournalProbe::tag);
    }
    static void registerType() { kiln::TypeRegistry::global().add<JournalProbe>("JournalProbe"); }

    std::string tag = "probe";

    void Awake() override { journal().push_back(tag + " awake"); }
    void OnDestroy() override { journal().push_back(tag + " destroyed"); }
};

}  // namespace orbel_test
