// A model object that may be produced on first use. Copies share the object and the loader, so
// copies of a fragment share one trace container and one original-bases container.
#pragma once

#include "Model/Loader.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace HXModel {

template <class T>
class Provider {
public:
    // Holds a new default-constructed object from the start and needs no loader.
    Provider() : object(boost::make_shared<T>()) {}
    explicit Provider(boost::shared_ptr<T> object, boost::shared_ptr<Loader<T>> loader = {})
        : object(std::move(object)), loader(std::move(loader))
    {
    }

    // Asks the loader once when nothing is held yet, and keeps what it gives. A provider with
    // neither object nor loader gives a new default-constructed object rather than null.
    T* get() const
    {
        if (!object)
            object = loader ? loader->load() : boost::shared_ptr<T>();
        if (!object)
            object = boost::make_shared<T>();
        return object.get();
    }

    bool isLoaded() const noexcept { return static_cast<bool>(object); }
    boost::shared_ptr<T> const& loadedObject() const noexcept { return object; }

    void swap(Provider& other) noexcept
    {
        object.swap(other.object);
        loader.swap(other.loader);
    }

    mutable boost::shared_ptr<T> object;
    boost::shared_ptr<Loader<T>> loader;
};

} // namespace HXModel
