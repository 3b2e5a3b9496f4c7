#pragma once

#include <string>
#include <vector>

#include "core/ase/Cursor.h"
#include "core/ase/LoadWarning.h"
#include "core/ase/ReadFailure.h"
#include "core/ase/Substitution.h"

namespace ASE {

// The substitutions of the objects a lenient read keeps, and the objects any
// read leaves out, gathered by kind.
class SubstitutionLog {
public:
    // Adds what was substituted for one object, in the order of the text.
    void add(const std::vector<Substitution>& made, const std::string& objectName);

    // Adds an object left out for failure, which leavesObjectOut().
    void addLeftOut(const ReadFailure& failure, const std::string& objectName);

    // One warning per kind, in the order of the text of each kind's first
    // one, its line counted in in's text.
    std::vector<LoadWarning> warnings(const Cursor& in) const;

private:
    struct Entry {
        Substitution first;
        std::string objectName;
        int more = 0;
    };
    std::vector<Entry> m_entries;
};

}  // namespace ASE
