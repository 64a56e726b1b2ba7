// Objects whose reading from an archive has begun but not ended (internal to the model).
//
// When an archive fails in the middle of an object read through a pointer, the serialization
// library neither deletes that object nor lists it among the pointers it created; only objects
// whose reading completed are released by delete_created_pointers. Each model class that is read
// through pointers registers itself here while it reads, so the model's archive reader can delete
// the unfinished ones. An unfinished contig does not own its fragments yet, so nothing is deleted
// twice.
#pragma once

#include <exception>
#include <vector>

namespace HXModel {
class Sequence;
}

namespace HXModel::detail {

// Per thread, oldest first.
std::vector<Sequence*>& unfinishedLoads();

// Deletes the unfinished objects, newest first, and forgets them.
void deleteUnfinishedLoads();

// Registers an object for the length of its read; it stays registered when the read throws.
class UnfinishedLoad {
public:
    explicit UnfinishedLoad(Sequence* object) : object(object), exceptionsBefore(std::uncaught_exceptions())
    {
        unfinishedLoads().push_back(object);
    }
    ~UnfinishedLoad()
    {
        if (std::uncaught_exceptions() > exceptionsBefore)
            return;
        auto& loads = unfinishedLoads();
        for (auto entry = loads.rbegin(); entry != loads.rend(); ++entry)
            if (*entry == object) {
                loads.erase(std::next(entry).base());
                break;
            }
    }
    UnfinishedLoad(UnfinishedLoad const&) = delete;
    UnfinishedLoad& operator=(UnfinishedLoad const&) = delete;

private:
    Sequence* object;
    int exceptionsBefore;
};

} // namespace HXModel::detail
