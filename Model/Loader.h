// The source from which a lazily provided model object is produced on first use.
#pragma once

#include <boost/shared_ptr.hpp>

namespace HXModel {

template <class T>
class Loader {
public:
    virtual ~Loader() = default;
    // A freshly produced object.
    virtual boost::shared_ptr<T> load() = 0;
};

} // namespace HXModel
