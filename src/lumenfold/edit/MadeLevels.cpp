/*
 * Treats the numbered entries in Progress as a list without gaps, indexed from 0 to Count() - 1.
 * Nothing is held in memory, so changes go straight to Progress.
 */
#include "lumenfold/edit/MadeLevels.h"

#include "lumenfold/config/Progress.h"

namespace lf {

std::vector<MadeLevel> MadeLevels::All() {
    std::vector<MadeLevel> all;
    for (int i = 0; i < Count(); ++i) {
        all.push_back(At(i));
    }
    return all;
}

int MadeLevels::Count() {
    return Progress::MadeLevelCount();
}

MadeLevel MadeLevels::At(int index_) {
    return {Progress::MadeLevelName(index_), Progress::MadeLevelCode(index_),
            Progress::MadeLevelProof(index_)};
}

int MadeLevels::Add(const MadeLevel& level_) {
    const int index = Count();
    // Written before the count grows, so the count does not cover an entry that is still to be
    // written.
    Put(index, level_);
    Progress::SetMadeLevelCount(index + 1);
    return index;
}

void MadeLevels::Put(int index_, const MadeLevel& level_) {
    Progress::SetMadeLevel(index_, level_.m_name, level_.m_code, level_.m_proof);
}

void MadeLevels::Rename(int index_, const std::string& name_) {
    if (index_ < 0 || index_ >= Count()) {
        return;
    }
    MadeLevel level = At(index_);
    level.m_name = name_;
    Put(index_, level);
}

int MadeLevels::Copy(int index_, const std::string& copyName_) {
    if (index_ < 0 || index_ >= Count()) {
        return -1;
    }
    MadeLevel level = At(index_);
    level.m_name = copyName_;
    return Add(level);
}

void MadeLevels::Delete(int index_) {
    const int count = Count();
    if (index_ < 0 || index_ >= count) {
        return;
    }
    // Goes upwards so that each entry is read before it is overwritten. Deleting index 1 of 4
    // moves 2 to 1 and 3 to 2, then clears 3 and sets the count to 3.
    for (int i = index_; i + 1 < count; ++i) {
        Put(i, At(i + 1));
    }
    Progress::ForgetMadeLevel(count - 1);
    Progress::SetMadeLevelCount(count - 1);
}

}  // namespace lf
